#include "StyleFile.h"
