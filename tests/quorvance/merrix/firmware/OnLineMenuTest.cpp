// The on-line menu resource is shared: the root's node and the families' placeholder nodes each fill
// their own position of it, whichever comes first.
#include "quorvance/shell/AppFixture.h"

#include "platform/ui/Menu.h"
#include "quorvance/merrix/MerrixBrokenDrive.h"
#include "quorvance/merrix/MerrixBrokenNodeMgr.h"
#include "quorvance/merrix/MerrixCommands.h"
#include "quorvance/online/OnlineCommands.h"
#include "quorvance/online/OnlineIds.h"

namespace unit_OnLineMenuTest {

namespace {

class OnLineMenu : public AppFixture {};

bool Offers(size_t position, unsigned id) {
    const std::vector<platform::ui::MenuItem>* menu = platform::ui::FindMenu(online::kRootMenu);
    if (!menu || menu->size() <= position)
        return false;
    for (const platform::ui::MenuItem& item : menu->at(position).items)
        if (item.id == id)
            return true;
    return false;
}

} // namespace

TEST_F(OnLineMenu, RootKeepsItsSelfTestWhenAPlaceholderFilledTheMenuFirst) {
    MerrixBrokenDrive drive;
    MerrixBrokenNodeMgr placeholder(&drive, nullptr, nullptr);
    placeholder.Initialize();
    ASSERT_TRUE(Offers(MerrixBrokenNodeMgr::kMenuPosition, ID_UPGRADE_FIRMWARE));
    ModalScript script;
    ExpectStartDialog(script, platform::core::IDCANCEL);
    ASSERT_TRUE(Start({"/Test"}));
    EXPECT_TRUE(Offers(0, ID_ONLINE_SELF_TEST));
    EXPECT_TRUE(Offers(MerrixBrokenNodeMgr::kMenuPosition, ID_UPGRADE_FIRMWARE));
}

} // namespace unit_OnLineMenuTest
