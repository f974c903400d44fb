#pragma once
// The page indicator of a paged grid: a row of dots, one per page with the
// current page's dot highlighted, between a previous and a next button that
// step the page. The grid that attaches the widget sets its page count and
// current page and is told of a button step through the page callback.
//
// The buttons are not children in the widget tree: the widget hands the
// traversals, the drawing, the opacity and the resources to them itself. A
// button step answers the widget's own record with code 0, so the release
// ends the walk but is no control click for a window.
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {
class G_SPRITE;
class KC_GUI_BUTTON5;
}  // namespace KEL

// The dots: one texture with the highlighted dot on its left half and the
// plain dot on its right half, drawn in a row centred on the transform.
class KCGUI_PageDots {
public:
    KEL::G_SPRITE* sprite = nullptr;  // owned
    KS_TRANSFORM3 transform;          // parent: the widget transform
    int pageCount = 0;
    int currentPage = 0;

    // Nothing with fewer than two pages; else one dot per page, the first
    // trunc(count / 2) dot widths left of the transform's world position
    // (the dot's pivot is its middle-left), the current one highlighted.
    void Draw();
};

// What the widget calls after a button step (also when the page did not
// change); the function gets the user data.
struct KS_PAGE_CALLBACK {
    void* user = nullptr;
    void (*fn)(void* user) = nullptr;
};

class KCGUI_PageNumber : public KEL::KC_GUI_OBJECT {
public:
    struct Record {
        bool drawPagination = true;  // whether the dots are drawn
        KCGUI_PageDots dots;
        KEL::KC_GUI_BUTTON5* previous = nullptr;  // owned
        KEL::KC_GUI_BUTTON5* next = nullptr;      // owned
        KS_PAGE_CALLBACK callback;
    };
    Record page;

    // "ID" (0 when absent), "FILE" (the dots' texture), "DRAW_PAGINATION",
    // and the child "BUTTONS": its first element the previous button, the
    // element after it the next one, each with "TEXTURE", "ID" and a child
    // "TRANSFORM" (a missing element gives a button with id 0 and no
    // texture). The buttons' transforms hang from the widget transform.
    explicit KCGUI_PageNumber(const pugi::xml_node& node);
    // The next button, the previous button, then the dot sprite.
    ~KCGUI_PageNumber() override;

    // The traversal on the previous button, then (no answer) on the next;
    // the widget's own record with code 0 when either answered, else null.
    KS_GUI_EVENT* Update() override;
    KS_GUI_EVENT* OnPress() override;
    KS_GUI_EVENT* OnMove() override;
    // A click on the previous (next) button steps the current page by -1
    // (+1) when the new page exists; then UpdateButtons and the callback;
    // answers the own record with code 0. Null when neither button clicked.
    KS_GUI_EVENT* OnRelease() override;
    // Visible only: the dots (when drawn), then each button's subtree.
    void Draw() override;
    // The dot texture (its sprite one half of it wide, pivot middle-left),
    // then both buttons' subtrees. Balanced like every widget's.
    void RestoreResources() override;
    void ReleaseResources() override;
    // Both buttons and their subtrees; the dots keep their opacity.
    void SetAlpha(float a) override;

    // The disabled frame on a button that cannot step further (the previous
    // one on page 0, the next one on the last page), the normal frame
    // otherwise, each followed by a move walk so the pointer is looked at
    // again.
    void UpdateButtons();
    // Sets the page count and the current page, then UpdateButtons.
    void SetPages(int count, int current);

    // Expires when the widget is destroyed; lets a grid that points at the
    // widget find out whether it still exists.
    std::weak_ptr<void> Lifetime() const { return m_lifetime; }

private:
    KS_GUI_EVENT* Forward(KS_GUI_EVENT* (KEL::KC_GUI_OBJECT::*walk)());
    std::shared_ptr<void> m_lifetime;
};

namespace KEL {

// "PAGE_NUMBER": requires "ID"; the widget's own keys, then the common keys.
KC_GUI_OBJECT* LoadGuiPageNumber(const pugi::xml_node& node);

}  // namespace KEL
