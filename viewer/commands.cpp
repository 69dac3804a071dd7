// Placeholder: no key is a command yet.
#include "viewer.h"

CommandResult handle_command_key(KeyCode key) { return CommandResult{key, false}; }
