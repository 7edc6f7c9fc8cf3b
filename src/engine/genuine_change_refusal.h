// GenuineChangeRefusal: whether a genuine file that the database opens may
// be changed. Changes run against the file's working copy, and the file is
// written back whole by the Jet 4 writer when the run ends; so only a Jet 4
// file whose every object the writer carries may change, and only where the
// new file can be made beside it. What else the file holds would be lost by
// the write: such a file, a Jet 3 and an ACE file stay read-only.
#pragma once

#include <string>

#include "engine/genuine/genuine_schema.h"
#include "engine/status.h"

namespace engine {

// Ok when the file at `path`, of schema `schema`, may be changed; else the
// refusal of every change (StatusCode::readOnly), naming the file and why:
// its version and the versions Kelvra writes, or the first few things it
// holds that the writer cannot carry, or a file or folder that cannot be
// written.
Status GenuineChangeRefusal(const std::string& path, const genuine::Schema& schema);

// The refusal of every change to the file at `path`, a Jet 3 or ACE file of
// `version`: it names the version and the versions Kelvra writes.
Status GenuineVersionRefusal(const std::string& path, genuine::FileVersion version);

}  // namespace engine
