// Model types that option values refer to; only pointers cross here.
#pragma once

class HPIClBinary;
class HPIKernel;
class HPIExpRun;
