/* The viewer image as DOS sees it at offset 0100h of the program's segment:
   a near jump over the data block, the data block at 0103h, the code and its
   constant data, and then the place where the image builder appends the
   document. The viewer's only writable data is the data block; any other
   writable section would fall outside the image's fixed layout, so the link
   refuses one. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(elm_start)

SECTIONS
{
    . = 0x100;
    .jump 0x100 : {
        BYTE(0xE9)
        SHORT(elm_start - 0x103)
    }

    .data_block 0x103 : {
        KEEP(*(.data_block))
    }
    ASSERT(ADDR(.data_block) == 0x103 && SIZEOF(.data_block) == 0x5D1 - 0x103,
           "the data block must fill 0103h to 05D0h")

    .text 0x5D1 : {
        KEEP(*(.text.elm_start))
        *(.text .text.*)
        *(.rodata .rodata.*)
    }
    ASSERT(elm_start == 0x5D1, "the start-up code must follow the data block")

    .data : { *(.data .data.*) }
    .bss : { *(.bss .bss.* COMMON) }
    ASSERT(SIZEOF(.data) == 0 && SIZEOF(.bss) == 0,
           "writable data outside the data block")
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "a global with a constructor")

    elm_document = .;
    elm_code_size = elm_document - 0x5D1;

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr)
        *(.fini_array .fini_array.* .dtors .dtors.*)
    }
}
