/*
 * Holds one design's LLVM context, module and type table together with the ssdm and fsmd objects
 * that belong to it. Vectors of owning pointers keep each object at a fixed address while the
 * vectors grow.
 */
#pragma once

// Owner of every object of one design. Private to the library.

#include "fsmd/Fsmd.h"
#include "ssdm/Ssdm.h"
#include "synth/TypeTable.h"

#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/Module.h>

#include <deque>
#include <memory>
#include <vector>

namespace synth {

struct DesignStorage {
  // Declared first so that it is destroyed last.
  std::unique_ptr<llvm::LLVMContext> context = std::make_unique<llvm::LLVMContext>();
  std::unique_ptr<llvm::Module> module;
  std::unique_ptr<TypeTable> types;

  std::vector<std::unique_ptr<ssdm::SsdmObj>> objects;
  std::vector<std::unique_ptr<ssdm::BasicBlock>> blocks;
  std::vector<std::unique_ptr<ssdm::Edge>> edges;
  std::vector<std::unique_ptr<ssdm::Predicate>> predicates;
  std::vector<std::unique_ptr<fsmd::StgValue>> values;
  std::vector<std::unique_ptr<fsmd::Dataflow>> dataflows;
  std::vector<std::unique_ptr<fsmd::Pipeline>> pipelines;
  std::vector<std::unique_ptr<fsmd::DataflowPipeline>> dfPipelines;
  std::vector<std::unique_ptr<fsmd::DfChannel>> dfChannels;
  std::vector<std::unique_ptr<fsmd::Fsmd>> functions;
  // Raw pointers: unlike the vectors above, this list does not own the graphs.
  std::vector<ssdm::Cdfg *> registeredModels;

  // Both initialisers dereference context, which is already set because members are initialised in
  // declaration order.
  DesignStorage()
      : module(std::make_unique<llvm::Module>("design", *context)), types(std::make_unique<TypeTable>(*context)) {}
  ~DesignStorage();
};

} // namespace synth
