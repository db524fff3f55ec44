// The user's parts file on a full file system (needs root to mount a small
// tmpfs; skipped where that is not possible): a damaged file whose copy does
// not fit is never replaced, and the message does not promise a copy.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include "numbers/messages.h"
#include "parts/store.h"
#include "temp_dir.h"

namespace velmora::parts {
namespace {

TEST(PartsStorePrivileged, DamagedFileOnAFullDiskIsNotReplaced) {
  test::TempDir dir;
  if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const std::string f = dir.file("parts.csv");
  std::string damaged = "part,uz_nom_V\n";
  for (int k = 0; k < 400; ++k) damaged += "P" + std::to_string(k) + (k % 40 ? ",5.1\n" : ",x\n");
  test::WriteRaw(f, damaged);
  {
    std::ofstream filler(dir.file("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler << block;
  }
  PartsStore store(f);
  const StoreOutcome loaded = store.Load();
  const StoreOutcome saved = store.Save(loaded.parts);
  const std::string after = test::ReadAll(f);
  const std::vector<std::string> names = dir.entries();
  umount2(dir.path().c_str(), MNT_DETACH);
  EXPECT_EQ(loaded.parts.size(), 390u);
  EXPECT_NE(loaded.message.find(MessageText(msg::PARTS_BACKUP_FAILED)), std::string::npos) << loaded.message;
  EXPECT_EQ(loaded.message.find("Копия файла:"), std::string::npos) << loaded.message;
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(after, damaged);
  for (const std::string& n : names) EXPECT_EQ(n.find(".bak"), std::string::npos) << n;
}

}  // namespace
}  // namespace velmora::parts
