// Variable definitions: one declaration per entry of an attribute table,
// the model's global variables at namespace level and its local variables as
// private members.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"
#include "Prefetch.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

#include <initializer_list>
#include <string_view>

namespace fsmd {

namespace {

// The texts one after the other, at the end of out.
void append(std::string &out, std::initializer_list<std::string_view> texts) {
  std::size_t size = out.size();
  for (std::string_view t : texts)
    size += t.size();
  out.reserve(size);
  for (std::string_view t : texts)
    out.append(t.data(), t.size());
}

} // namespace

const std::string &CasWriter::typeText(const ssdm::Type *type) {
  auto [it, added] = mTypeTexts.try_emplace(type);
  if (added)
    it->second = GenerateTypeString(type);
  return it->second;
}

std::string CasWriter::getDefinition(fsmd::StgValue *value, const OperationAttribute &attribute) {
  return getDefinition(value, attribute, false);
}

std::string CasWriter::getDefinition(fsmd::StgValue *value, const OperationAttribute &attribute, bool classMember) {
  std::string text;
  makeDefinition([&text](std::initializer_list<std::string_view> parts) { append(text, parts); }, value, attribute,
                 classMember);
  return text;
}

void CasWriter::makeDefinition(DefinitionSink sink, fsmd::StgValue *value, const OperationAttribute &attribute,
                               bool classMember) {
  ssdm::SsdmObj *obj = value->getSsdmObj();
  std::string type = typeText(obj->getType());
  if (obj->isPointerType())
    type += "* ";
  const std::string &name = valueIdentifier(value);

  // Outside a class the variables are the design's globals in the top's
  // header; inline variables let several translation units include it.
  const std::string_view storage = classMember ? "" : "inline ";

  if (obj->isConstArrayType()) {
    mConstArrays[name] = obj->getArrayInitializerValues();
    mConstArrayTypes[name] = obj->getType() ? obj->getType()->getTypeID() : -1;
    const std::string size = std::to_string(obj->getArraySize());
    // Inside a class "N(size)" would declare a member function; the
    // braced form initialises the member there and anywhere else.
    if (classMember)
      sink({"sc_mem< ", type, " >", " ", name, "{", size, "}", ";\n"});
    else
      sink({storage, "sc_mem< ", type, " >", " ", name, "(", size, ")", ";\n"});
    return;
  }

  std::string dims;
  if (attribute.pipeIteration > 0)
    dims += "[" + std::to_string(attribute.pipeIteration) + "]";
  if (attribute.depth > 0)
    dims += "[" + std::to_string(attribute.depth) + "]";
  if (obj->isArrayType())
    dims += "[" + std::to_string(obj->getArraySize()) + "]";
  const std::string init = GetInitializer(value);
  const std::string initText = init.empty() ? std::string() : " = " + init;

  auto *op = llvm::dyn_cast<fsmd::Operation>(value);
  const bool phi = op && op->getOpcode() == ssdm::opc::PHI;
  if (obj->isPointerType()) {
    const std::string backing = name + "_var";
    const std::size_t star = type.rfind('*');
    const std::string backingType = star == std::string::npos ? type : type.substr(0, star);
    out().line(storage, backingType, " ", backing, dims, initText, ";");
    out().empty();
    if (dims.empty())
      mPointerVars[name] = backing;
    else
      mPointerVars[name + "[0]"] = backing + "[0]";
  }
  // A phi has its copy beside it; a pointer's initial value is its
  // backing variable's.
  if (phi)
    sink({storage, type, " ", name, dims, ", ", name, "_copy", dims, ";\n"});
  else if (obj->isPointerType())
    sink({storage, type, " ", name, dims, ";\n"});
  else
    sink({storage, type, " ", name, dims, initText, ";\n"});
}

void CasWriter::dumpVariables(bool local) {
  LineEmitter o = out();
  o.line("// dump variables");
  auto begin = local ? DesignInfo::local_begin() : DesignInfo::global_begin();
  auto end = local ? DesignInfo::local_end() : DesignInfo::global_end();
  // Each declaration straight into its line.
  auto line = [&o](std::initializer_list<std::string_view> parts) { o.text(parts); };
  for (auto it = begin; it != end; ++it) {
    fsmd::StgValue *value = it->first;
    if (static_cast<std::size_t>(end - it) > kFetchObjectsAhead)
      prefetchObject(it[kFetchObjectsAhead].first);
    if (static_cast<std::size_t>(end - it) > kFetchLinkedAhead)
      prefetchObject(it[kFetchLinkedAhead].first->getSsdmObj());
    // A callee declares its constant-array ports as ports (its caller
    // binds them); a variable of the same name would clash with them.
    if (local && !mTop && value->isStgPort() && value->getSsdmObj()->isConstArrayType())
      continue;
    makeDefinition(line, value, it->second, local);
  }
  o.indentOnly();
  if (local)
    dumpPipelineHelpVars();
}

} // namespace fsmd
