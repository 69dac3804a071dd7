// The four memory routines that the compiler calls for structure copies and
// clears even in freestanding code. This file is compiled with
// -fno-tree-loop-distribute-patterns, so that these loops are not turned
// back into calls of themselves.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    while (count--) *to++ = *from++;
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    if (to <= from) return memcpy(destination, source, count);
    while (count--) to[count] = from[count];
    return destination;
}

void* memset(void* destination, int value, size_t count) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    while (count--) *to++ = static_cast<uint8_t>(value);
    return destination;
}

int memcmp(const void* left, const void* right, size_t count) {
    const uint8_t* a = static_cast<const uint8_t*>(left);
    const uint8_t* b = static_cast<const uint8_t*>(right);
    for (; count; --count, ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
    }
    return 0;
}

}  // extern "C"
