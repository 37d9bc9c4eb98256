/*
 * Drives the picture gallery through its pages, a group's screen and the full-size view.
 * load_gallery builds the groups, loads the page pictures and paints page 0 onto the system
 * surface. draw_gallery then runs each tick: it restores each button area from that surface, draws
 * the button in its hover state and presents it. open_group swaps extras_pictures for the group's
 * screen and thumbnails, and draw_group then runs each tick. show_full_picture fills frames 0 and
 * 1, which full_picture_wipe then blends between; GalleryState's group and current link these
 * steps.
 */
#include "scene/gallery_screen.h"

#include "graphics/display.h"
#include "graphics/frame_blend.h"
#include "graphics/picture.h"
#include "graphics/surface.h"
#include "scene/compositor.h"
#include "scene/extras_drawing.h"
#include "scene/picture_run.h"

namespace lv::scene {

namespace {

// Page pictures with fixed roles.
constexpr int kTab1 = 1, kTab2 = 2;
constexpr int kBackNormal = 4, kBackHighlighted = 5, kBackPressed = 6;
constexpr int kPageFrame = 66;
// Slot pictures of a page: area, normal, highlighted, pressed, locked.
enum SlotRole { kArea = 0, kNormal = 1, kHighlighted = 2, kPressed = 3, kLocked = 4 };

// Picture index of a page slot: five per slot from the page's base, with the role added. Page 0,
// slot 2, kLocked gives 36 + 10 + 4 = 50; page 1, slot 0, kArea gives 11.
int slot_picture(int page, int slot, SlotRole role) {
    return (page == 0 ? 36 : 11) + 5 * slot + role;
}
// One preview per slot after the page's base: page 1, slot 3 gives 71.
int preview_picture(int page, int slot) {
    return (page == 0 ? 74 : 68) + slot;
}

// Group screen pictures: each button has area, normal, highlighted, pressed.
constexpr int kViewDisabled = 20, kPreviewArea = 21;
// First picture of a group button is its area; normal, highlighted and pressed follow at +1, +2
// and +3. Any value other than next, previous or back maps to 16.
int button_first(GroupButton b) {
    switch (b) {
        case kGroupNext:
            return 1;
        case kGroupPrevious:
            return 6;
        case kGroupBack:
            return 11;
        default:
            return 16;
    }
}

// The part is compared only when the wanted name does not accept any part.
bool matches(const GalleryPictureName& want, const std::pair<std::string, std::string>& seen) {
    return seen.first == want.name && (want.any_part || seen.second == want.part);
}

void load_named(graphics::ImageArchive& archive, const GalleryPictureName& n,
                graphics::Picture& out) {
    // An unnamed row picture leaves `out` untouched, so it stays unloaded.
    if (n.name.empty()) return;
    if (n.any_part)
        out.load_named(archive, n.name);
    else
        out.load_named(archive, n.name, n.part);
}

void fresh_system_surface(Compositor& c) {
    const graphics::PixelRect& canvas = c.canvas();
    // Sized to the whole canvas and then filled, so nothing drawn before survives.
    c.system_surface().create(canvas.width(), canvas.height());
    // Opaque black where no background is: the screen is copied from this surface.
    c.system_surface().fill(0, 0, 0, 255);
}

}  // namespace

int gallery_group_of(int page, int slot) {
    // Page 0 maps slot to group 0..4. Page 1 adds kGallerySlots + 1, so slot 0 is group 6 and slot
    // 4 is group 10, the last of the eleven.
    return page == 0 ? slot : slot + kGallerySlots + 1;
}

void build_gallery_groups(GalleryState& state, std::vector<GalleryRow> rows,
                          const std::vector<std::pair<std::string, std::string>>& seen,
                          bool all_seen) {
    // Resetting the whole state also returns `group` to -1 and `current` to 0.
    state = {};
    state.rows = std::move(rows);
    for (int g = 0; g < kGalleryGroups; ++g) {
        GalleryGroup& group = state.groups[static_cast<size_t>(g)];
        for (size_t r = 0; r < state.rows.size(); ++r) {
            const GalleryRow& row = state.rows[r];
            bool listed = false;
            // A row that lists a group several times still enters it only once.
            for (int n : row.groups) listed = listed || n == g;
            if (!listed) continue;
            bool is_seen = all_seen;
            // Once all_seen or an earlier match makes is_seen true, the || skips the remaining
            // matches calls.
            for (const auto& entry : seen) is_seen = is_seen || matches(row.seen, entry);
            group.pictures.push_back({static_cast<int>(r), is_seen});
            // One seen row is enough to open the group. Rows enter each group in table order.
            group.open = group.open || is_seen;
        }
    }
}

bool load_gallery(Compositor& c, std::vector<GalleryRow> rows,
                  const std::vector<std::pair<std::string, std::string>>& seen,
                  const std::string& mask_path, bool all_seen) {
    build_gallery_groups(c.gallery(), std::move(rows), seen, all_seen);
    auto& pictures = c.extras_pictures();
    // Cleared first, so no picture from the previous screen stays at an index the run leaves
    // unfilled.
    pictures.clear();
    const bool found = load_picture_run(c.system_archive(), gallery_names::kPages,
                                        gallery_names::kBackground, pictures, 0, kGalleryPictures);
    fresh_system_surface(c);
    c.load_mask(mask_path);
    // Only the system surface is painted here; nothing is copied to a screen.
    draw_gallery_page(c, 0, nullptr);
    return found;
}

void draw_gallery_page(Compositor& c, int page, graphics::Surface* screen) {
    graphics::Surface& s = c.system_surface();
    draw_extras_picture(c, 0, s);
    // The other page's tab goes down first and the current page's tab after the slots, so the
    // current tab overlaps them. Page 0 has kTab2 in front, page 1 has kTab1.
    const int under = page == 0 ? kTab1 : kTab2, over = page == 0 ? kTab2 : kTab1;
    draw_extras_picture(c, under, s);
    for (int slot = 0; slot < kGallerySlots; ++slot) {
        const bool open =
            c.gallery().groups[static_cast<size_t>(gallery_group_of(page, slot))].open;
        // Locked groups show their locked picture; hover states are drawn later by draw_gallery
        // onto the screen only.
        draw_extras_picture(c, slot_picture(page, slot, open ? kNormal : kLocked), s);
    }
    draw_extras_picture(c, over, s);
    draw_extras_picture(c, kPageFrame, s);
    if (!screen) return;
    s.copy_to(*screen, false);
    // The back button goes on the screen only, so restoring its area from the system surface
    // removes it before draw_gallery draws its current state.
    draw_extras_picture(c, kBackNormal, *screen);
}

platform::Rect gallery_back_rect(Compositor& c) {
    return extras_rect(c, kBackHighlighted);
}

platform::Rect gallery_slot_rect(Compositor& c, int page, int slot) {
    return extras_rect(c, slot_picture(page, slot, kArea));
}

std::vector<platform::Rect> gallery_cursor_items(Compositor& c, int page) {
    std::vector<platform::Rect> out;
    for (int slot = 0; slot < kGallerySlots; ++slot) {
        const platform::Rect r = gallery_slot_rect(c, page, slot);
        // Locked slots and slots whose area picture is missing are left out, so the arrow keys
        // skip them.
        if (c.gallery().groups[static_cast<size_t>(gallery_group_of(page, slot))].open && r.w > 0 &&
            r.h > 0)
            out.push_back(r);
    }
    if (const platform::Rect r = gallery_back_rect(c); r.w > 0 && r.h > 0) out.push_back(r);
    return out;
}

int draw_gallery(Compositor& c, graphics::Display* window, graphics::Surface& screen, int mouse_x,
                 int mouse_y, bool pressed, int page) {
    int result = 0;
    const platform::Rect back = gallery_back_rect(c);
    const bool on_back = strictly_inside(back, mouse_x, mouse_y);
    // Restoring first keeps last tick's highlighted or pressed picture from showing through a
    // blended normal one.
    restore_area(c, back, screen);
    draw_extras_picture(c, on_back ? (pressed ? kBackPressed : kBackHighlighted) : kBackNormal,
                        screen);
    present_area(window, back, screen);
    // A slot found hovered below overrides this result.
    if (on_back) result = kGalleryBack;

    int hovered_slot = -1;
    for (int slot = 0; slot < kGallerySlots; ++slot) {
        const platform::Rect r = gallery_slot_rect(c, page, slot);
        const bool open =
            c.gallery().groups[static_cast<size_t>(gallery_group_of(page, slot))].open;
        // Locked slots never hover, so they can never be reported.
        const bool hovered = open && strictly_inside(r, mouse_x, mouse_y);
        restore_area(c, r, screen);
        // Pressed counts only while hovered: a press elsewhere leaves the slot normal.
        const SlotRole role = !open     ? kLocked
                              : hovered ? (pressed ? kPressed : kHighlighted)
                                        : kNormal;
        draw_extras_picture(c, slot_picture(page, slot, role), screen);
        present_area(window, r, screen);
        if (hovered) {
            hovered_slot = slot;
            result = kGalleryFirstSlot + slot;
        }
    }
    // The preview area: every preview of the page lies there.
    for (int slot = 0; slot < kGallerySlots; ++slot) {
        const platform::Rect r = extras_rect(c, preview_picture(page, slot));
        restore_area(c, r, screen);
        // With a slot hovered, presenting is skipped here and only the finished preview is
        // presented below.
        if (hovered_slot < 0) present_area(window, r, screen);
    }
    if (hovered_slot >= 0) {
        const int p = preview_picture(page, hovered_slot);
        draw_extras_picture(c, p, screen);
        present_area(window, extras_rect(c, p), screen);
    }

    // Checked only when nothing else is hovered. The other page's tab counts only where the
    // current tab, drawn over it, does not cover it.
    if (result == 0) {
        const platform::Rect other = extras_rect(c, page == 0 ? kTab1 : kTab2);
        const platform::Rect front = extras_rect(c, page == 0 ? kTab2 : kTab1);
        if (strictly_inside(other, mouse_x, mouse_y) && !strictly_inside(front, mouse_x, mouse_y))
            result = kGalleryPageTab;
    }
    return result;
}

void open_group(Compositor& c, int page, int slot) {
    GalleryState& g = c.gallery();
    g.group = gallery_group_of(page, slot);
    // Every group opens at its first picture.
    g.current = 0;
    auto& pictures = c.extras_pictures();
    pictures.clear();
    load_picture_run(c.system_archive(), gallery_names::kGroup, gallery_names::kBackground,
                     pictures, 0, kGroupFixedPictures);
    const GalleryGroup& group = g.groups[static_cast<size_t>(g.group)];
    // Room for one thumbnail per group picture after the fixed pictures. A group of 3 puts them at
    // 22, 23 and 24, the indices draw_group uses for current 0..2.
    pictures.resize(kGroupFixedPictures + group.pictures.size());
    // Thumbnails are shown at the preview area, wherever the archive placed them.
    const platform::Rect area = extras_rect(c, kPreviewArea);
    for (size_t k = 0; k < group.pictures.size(); ++k) {
        const GalleryEntry& entry = group.pictures[k];
        const GalleryRow& row = g.rows[static_cast<size_t>(entry.row)];
        graphics::Picture& p = pictures[kGroupFixedPictures + k];
        // Seen pictures get their thumbnail and others their locked picture; an empty name leaves
        // the slot unloaded.
        load_named(c.system_archive(), entry.seen ? row.thumbnail : row.locked, p);
        // Moved only when the picture loaded and the preview area exists.
        if (p.loaded() && area.w > 0) p.move_to(area.x, area.y);
    }
    fresh_system_surface(c);
    // Only the background is drawn here. Buttons and preview are drawn each tick by draw_group,
    // which restores their areas from this surface.
    draw_extras_picture(c, 0, c.system_surface());
}

const GalleryGroup* current_group(Compositor& c) {
    const int g = c.gallery().group;
    // -1 marks the pages, so there is no group.
    if (g < 0 || g >= kGalleryGroups) return nullptr;
    return &c.gallery().groups[static_cast<size_t>(g)];
}

bool current_picture_seen(Compositor& c) {
    const GalleryGroup* group = current_group(c);
    const int k = c.gallery().current;
    return group && k >= 0 && static_cast<size_t>(k) < group->pictures.size() &&
           group->pictures[static_cast<size_t>(k)].seen;
}

void step_group_picture(Compositor& c, int delta) {
    const GalleryGroup* group = current_group(c);
    if (!group || group->pictures.empty()) return;
    const int n = static_cast<int>(group->pictures.size());
    int& k = c.gallery().current;
    // Adding n before the second modulo keeps negative steps in range: n = 3, k = 0, delta = -1
    // gives ((-1 % 3) + 3) % 3 = 2.
    k = ((k + delta) % n + n) % n;
}

platform::Rect group_button_rect(Compositor& c, GroupButton button) {
    return extras_rect(c, button_first(button));
}

int draw_group(Compositor& c, graphics::Display* window, graphics::Surface& screen, int mouse_x,
               int mouse_y, bool pressed, bool released) {
    int result = kGroupNothing;
    const bool view_enabled = current_picture_seen(c);
    for (GroupButton b : {kGroupNext, kGroupPrevious, kGroupBack, kGroupView}) {
        const int first = button_first(b);
        const platform::Rect r = extras_rect(c, first);
        // Only the view button can be disabled, and only for an unseen picture.
        const bool enabled = b != kGroupView || view_enabled;
        const bool hovered = enabled && strictly_inside(r, mouse_x, mouse_y);
        restore_area(c, r, screen);
        // Back pressed gives 11 + 3 = 14. A disabled view button shows kViewDisabled and never
        // hovers.
        const int picture = !enabled ? kViewDisabled : first + (hovered ? (pressed ? 3 : 2) : 1);
        draw_extras_picture(c, picture, screen);
        present_area(window, r, screen);
        if (hovered) result = b;
    }
    // The step comes after the buttons are drawn but before the preview, so the new picture's
    // thumbnail appears in the same call.
    if (released && result == kGroupNext) step_group_picture(c, 1);
    if (released && result == kGroupPrevious) step_group_picture(c, -1);

    const platform::Rect area = extras_rect(c, kPreviewArea);
    restore_area(c, area, screen);
    if (const GalleryGroup* group = current_group(c);
        group && static_cast<size_t>(c.gallery().current) < group->pictures.size())
        draw_extras_picture(c, kGroupFixedPictures + c.gallery().current, screen);
    present_area(window, area, screen);
    // Re-checked after any step, so the preview counts only for the picture now shown and only
    // when no button is hovered.
    if (result == kGroupNothing && current_picture_seen(c) &&
        strictly_inside(area, mouse_x, mouse_y))
        result = kGroupPreview;
    return result;
}

bool show_full_picture(Compositor& c, const graphics::Surface& screen) {
    bool found = false;
    if (const GalleryGroup* group = current_group(c);
        group && static_cast<size_t>(c.gallery().current) < group->pictures.size()) {
        const GalleryEntry& entry = group->pictures[static_cast<size_t>(c.gallery().current)];
        const GalleryPictureName& full = c.gallery().rows[static_cast<size_t>(entry.row)].full;
        // The full picture replaces the background layer's picture and is read from the scene
        // archive, not the system archive.
        graphics::Picture& layer = c.layer(kBackground).picture;
        const int index = full.any_part ? layer.load_named(c.scene_archive(), full.name)
                                        : layer.load_named(c.scene_archive(), full.name, full.part);
        found = index >= 0;
        if (found) layer.draw(c.frame(0), false);
    }
    // The screen goes into frame 1 even when nothing is found.
    screen.copy_to(c.frame(1), false);
    return found;
}

void full_picture_wipe(Compositor& c, graphics::Surface& screen, int edge) {
    // Relies on show_full_picture having filled both frames first.
    graphics::soft_wipe(screen, c.frame(1), c.frame(0), edge);
}

}  // namespace lv::scene
