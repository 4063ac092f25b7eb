#pragma once

// The whole intermediate representation.
#include "ssdm/BasicBlock.h"
#include "ssdm/Cdfg.h"
#include "ssdm/CdfgUtil.h"
#include "ssdm/Digit.h"
#include "ssdm/Edge.h"
#include "ssdm/Node.h"
#include "ssdm/Opcodes.h"
#include "ssdm/Predicate.h"
#include "ssdm/SsdmObj.h"
#include "ssdm/Type.h"
