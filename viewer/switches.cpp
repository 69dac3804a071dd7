// Placeholder: no switch is read yet.
#include "viewer.h"

void parse_switches() {}
