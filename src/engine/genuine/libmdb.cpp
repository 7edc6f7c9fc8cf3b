#include "engine/genuine/libmdb.h"

#include <dlfcn.h>

#include <string>

namespace engine::genuine {
namespace {

std::string LoaderSaid() {
  const char* said = dlerror();
  return said != nullptr ? said : "no reason given";
}

std::string Library(const char* soname) {
  return std::string("the library ") + soname + " (mdbtools)";
}

template <typename Function>
Status Resolve(void* library, const char* soname, const char* name, Function& function) {
  dlerror();  // what an earlier call left
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    return Status::File(Library(soname) + " lacks the function " + name + " (" + LoaderSaid() +
                        ").");
  }
  function = reinterpret_cast<Function>(symbol);
  return Status::Ok();
}

Status ResolveAll(void* library, const char* soname, LibMdb& mdb) {
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_open", mdb.open));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_close", mdb.close));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_read_pg", mdb.readPage));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_read_alt_pg", mdb.readAltPage));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_get_int16", mdb.getInt16));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_find_pg_row", mdb.findPageRow));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_find_row", mdb.findRow));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_read_table", mdb.readTable));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_read_columns", mdb.readColumns));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_free_tabledef", mdb.freeTableDef));
  ENGINE_RETURN_IF_ERROR(Resolve(library, soname, "mdb_crack_row", mdb.crackRow));
  return Resolve(library, soname, "mdb_map_find_next", mdb.mapFindNext);
}

}  // namespace

Result<LibMdb> LibMdb::Load(const char* soname) {
  // Every symbol of the library and of glib under it is bound now, so that a
  // library that does not fit fails here with a description, not later with
  // a crash in the middle of a file.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    return Status::File(Library(soname) + " cannot be loaded (" + LoaderSaid() + ").");
  }
  LibMdb mdb{};
  Status resolved = ResolveAll(library, soname, mdb);
  if (!resolved.ok()) {
    dlclose(library);
    return resolved;
  }
  return mdb;
}

Result<const LibMdb*> LibMdb::System() {
  static const Result<LibMdb> loaded = Load(KELVRA_LIBMDB_SONAME);
  if (!loaded.ok()) return loaded.status();
  return &loaded.value();
}

}  // namespace engine::genuine
