#include "engine/genuine/writer/column_properties.h"

#include "engine/genuine/jet_format.h"
#include "engine/genuine/jet_text.h"

namespace engine::genuine::writer {
namespace {

constexpr std::uint16_t kNameBlock = 0x80;
constexpr std::uint16_t kColumnBlock = 0x01;
constexpr std::uint16_t kRequiredName = 0;
constexpr std::uint16_t kDefaultValueName = 1;

void Name(ByteBuffer& b, const std::string& name) { AppendName(name, b.bytes()); }

// A block: its length (with the 6-byte head), its type, its body.
void Block(ByteBuffer& out, std::uint16_t type, const Bytes& body) {
  out.U32(static_cast<std::uint32_t>(body.size() + 6));
  out.U16(type);
  out.Append(body);
}

void Property(ByteBuffer& b, std::uint8_t type, std::uint16_t name, const Bytes& data) {
  b.U16(static_cast<std::uint32_t>(data.size() + 8));
  b.U8(0);  // not set by DDL
  b.U8(type);
  b.U16(name);
  b.U16(static_cast<std::uint32_t>(data.size()));
  b.Append(data);
}

}  // namespace

Bytes ColumnPropertyBlob(const Table& table) {
  ByteBuffer columns;
  for (const Column& c : table.columns) {
    if (!c.required && c.defaultValue.empty()) continue;
    ByteBuffer head;
    Name(head, c.name);
    ByteBuffer body;
    body.U32(static_cast<std::uint32_t>(head.size() + 4));
    body.Append(head.bytes());
    if (c.required) Property(body, typeBool, kRequiredName, {1});
    if (!c.defaultValue.empty()) {
      Property(body, typeText, kDefaultValueName,
               EncodeUtf16(Utf8ToUtf16(c.defaultValue).value_or(std::u16string())));
    }
    Block(columns, kColumnBlock, body.bytes());
  }
  if (columns.size() == 0) return {};
  ByteBuffer names;
  Name(names, "Required");
  Name(names, "DefaultValue");
  ByteBuffer out;
  out.Append(reinterpret_cast<const std::uint8_t*>("MR2\0"), 4);
  Block(out, kNameBlock, names.bytes());
  out.Append(columns.bytes());
  return out.Take();
}

}  // namespace engine::genuine::writer
