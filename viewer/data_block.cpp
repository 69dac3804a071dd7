// The definition of the state block. The DOS link places the section
// .data_block at image offset 0103h, right behind the jump.
#include "data_block_init.h"

__attribute__((section(".data_block"))) constinit DataBlock state = initial_data_block(0, 0);
