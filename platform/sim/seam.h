// The sim implementation of platform/platform.h answers through one current
// PcModel. The host runner binds the model, the document and a jump buffer
// before it calls viewer_main; when the model's run ends (exit, out of input,
// runaway) the seam longjmps to that buffer. The viewer keeps all its state
// in the static block and has nothing to destroy, so the jump is safe; it must
// not be taken over frames with destructors.
#pragma once

#include <setjmp.h>
#include <stdint.h>

#include "pc_model.h"

namespace sim {

struct SeamBinding {
    PcModel* model = nullptr;
    const uint8_t* document_lines = nullptr;
    const uint8_t* document_end = nullptr;
    jmp_buf* stop = nullptr;  // longjmp(*stop, 1) when the run ends
};

void bind_seam(const SeamBinding& binding);
void unbind_seam();

}  // namespace sim
