// The solution file as the former property-tree writer made it, kept to
// compare the streaming writer with.
#pragma once

#include <string>

class HPIProject;

std::string legacySolutionXml(const HPIProject &project);
