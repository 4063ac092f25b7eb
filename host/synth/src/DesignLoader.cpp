#include "synth/DesignLoader.h"
