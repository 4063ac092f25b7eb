#pragma once

// The scheduled-function data model as the model writer reads it.
#include "fsmd/DfPipelineQueries.h"
#include "fsmd/Fsmd.h"
#include "ssdm/Ssdm.h"
#include "synutil/SynUtil.h"
#include "tamsl/SynManager.h"
