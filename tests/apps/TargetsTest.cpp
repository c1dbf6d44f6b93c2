/*
 * Checks the target notation in two halves: parseTarget turns a string into a base and a chain of
 * steps, and resolveTarget walks that chain through a World to an object or component. The parse
 * tests need no world; the resolve tests share a fixture whose creation order decides which of
 * several same-named objects comes first. Two kinds of failure are kept apart. A malformed target,
 * or one whose fields can't lead to anything, throws TargetError, while one that is merely absent
 * returns a Resolved carrying a message.
 */
#include <gtest/gtest.h>

#include "parkway/Targets.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"

namespace pw::runner {
namespace {

// Offers one field of each kind a target step can meet: a plain number that leads nowhere, an
// object reference, a component reference, a list of references and a list of button bindings.
class TargetProbe : public Component {
public:
    int32_t plain = 0;
    Weak<GameObject> obj;
    Weak<TargetProbe> other;
    std::vector<Weak<GameObject>> list;
    std::vector<ButtonBinding> onClick;
};

// The names given here are the ones the targets below write after a dot, so renaming one means
// changing those strings too.
PW_REGISTER(TargetProbe) {
    t.field("plain", &TargetProbe::plain)
        .field("obj", &TargetProbe::obj)
        .field("other", &TargetProbe::other)
        .field("list", &TargetProbe::list)
        .field("onClick", &TargetProbe::onClick);
}

// Has no fields and sits only on Quit, so asking Play or Menu for it is a clean way to miss.
class TargetMarker : public Component {};
PW_REGISTER(TargetMarker) {}

// Writes the steps back in target notation so a table row can compare the whole chain as one
// string: a Field "list" followed by an Index 12 gives ".list[12]". The base is left out, since
// the test compares it separately.
std::string steps(const Target& t) {
    std::string out;
    for (const TargetStep& s : t.steps) {
        switch (s.kind) {
            case TargetStep::Kind::Child:
                out += "/" + s.name;
                break;
            case TargetStep::Kind::Component:
                out += ":" + s.name;
                break;
            case TargetStep::Kind::Field:
                out += "." + s.name;
                break;
            case TargetStep::Kind::Index:
                out += "[" + std::to_string(s.index) + "]";
                break;
        }
    }
    return out;
}

TEST(TargetParse, ReadsEveryForm) {
    struct Case {
        const char* text;
        Target::Base base;
        const char* baseName;
        const char* steps;
    };
    // A name's meaning depends on the separator before it. In "@TargetProbe.other.obj/a.b" the
    // first two dots start fields, but after the slash "a.b" is a single child name. The last row
    // goes from a field straight to a component with a second colon.
    const Case cases[] = {
        {"Canvas", Target::Base::Path, "Canvas", ""},
        {"Canvas/Menu/Play", Target::Base::Path, "Canvas", "/Menu/Play"},
        {"Main Menu/v1.2", Target::Base::Path, "Main Menu", "/v1.2"},  // dots belong to object names
        {"Canvas/Play:TargetProbe", Target::Base::Path, "Canvas", "/Play:TargetProbe"},
        {"#Player", Target::Base::Tag, "Player", ""},
        {"#Player/indicatorSound", Target::Base::Tag, "Player", "/indicatorSound"},
        {"@TargetProbe", Target::Base::Type, "TargetProbe", ""},
        {"@TargetProbe.obj", Target::Base::Type, "TargetProbe", ".obj"},
        {"@TargetProbe.list[12]", Target::Base::Type, "TargetProbe", ".list[12]"},
        {"@TargetProbe.other.obj/a.b", Target::Base::Type, "TargetProbe", ".other.obj/a.b"},
        {"a/b:TargetProbe.other:TargetMarker", Target::Base::Path, "a", "/b:TargetProbe.other:TargetMarker"},
    };
    for (const Case& c : cases) {
        const Target t = parseTarget(c.text);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.base, c.base) << c.text;
        EXPECT_EQ(t.baseName, c.baseName) << c.text;
        EXPECT_EQ(steps(t), c.steps) << c.text;
    }
}

TEST(TargetParse, RefusesMalformedTargetsAndUnknownTypes) {
    // The texts cover empty names, an index that is unclosed or not a number, an index put
    // directly on a type, text after a closing bracket, and types that were never registered. The
    // last kind shows that type names are checked while parsing, before any world is involved.
    for (const char* text : {"", "#", "@", "a/", "a//b", "a:", ":TargetProbe", "@TargetProbe.", "@TargetProbe..obj",
                             "@TargetProbe.list[", "@TargetProbe.list[x]", "@TargetProbe.list[1", "@TargetProbe[0]",
                             "@NoSuchType", "a/b:NoSuchType", "@TargetProbe.list[0]x"}) {
        EXPECT_THROW(parseTarget(text), TargetError) << text;
    }
}

// Canvas/Menu (no Quit), Canvas/Menu/Quit, a second Canvas with Extra, two Player-tagged objects.
class TargetResolve : public ::testing::Test {
protected:
    // Creation order is part of the fixture: menu1 comes before menu2, canvas before canvas2 and
    // sleeper before bike, and the first-match tests rely on it. Members are initialised in the
    // order they are declared, so a parent has to be declared above its children.
    TargetResolve()
        : canvas(w.createObject("Canvas")),
          menu1(w.createObject("Menu", &canvas)),
          play(w.createObject("Play", &menu1)),
          menu2(w.createObject("Menu", &canvas)),
          quit(w.createObject("Quit", &menu2)),
          canvas2(w.createObject("Canvas")),
          extra(w.createObject("Extra", &canvas2)),
          sleeper(w.createObject("Sleeper")),
          bike(w.createObject("Bike")),
          sound(w.createObject("indicatorSound", &bike)),
          playProbe(play.addComponent<TargetProbe>()),
          quitProbe(quit.addComponent<TargetProbe>()),
          quitMarker(quit.addComponent<TargetMarker>()) {
        // Sleeper shares Bike's tag and stands before it but is inactive, so a tag lookup that
        // ignored activity would return the wrong object. It also carries a third probe, after
        // those on Play and Quit.
        sleeper.setTag("Player");
        w.createObject("indicatorSound", &sleeper);
        sleeper.addComponent<TargetProbe>();
        sleeper.setActive(false);
        bike.setTag("Player");
    }

    // Parses and resolves afresh on each call, so the same text can give a new answer after a test
    // changes the world. A TargetError from either half reaches the caller.
    Resolved find(const char* text) { return resolveTarget(w, parseTarget(text)); }
    // Folds both outcomes into one string, the object's path or "missing: " and the reason, so a
    // test can check the exact wording of a message.
    std::string pathOf(const char* text) {
        Resolved r = find(text);
        return r ? objectPath(*r.object) : "missing: " + r.missing;
    }

    // Must stay above the references, which are bound to objects this world creates.
    World w;
    GameObject &canvas, &menu1, &play, &menu2, &quit, &canvas2, &extra, &sleeper, &bike, &sound;
    TargetProbe& playProbe;
    TargetProbe& quitProbe;
    TargetMarker& quitMarker;
};

TEST_F(TargetResolve, PathsTakeTheFirstMatchInHierarchyOrderAcrossSameNamedObjects) {
    EXPECT_EQ(find("Canvas/Menu").object, &menu1);
    EXPECT_EQ(find("Canvas/Menu/Quit").object, &quit);  // only the second Menu has it
    EXPECT_EQ(find("Canvas/Extra").object, &extra);     // only the second Canvas has it
    // Neither Menu has the marker. Quit, a child of the second one, does, but a component step
    // looks at the object itself and not below it.
    EXPECT_EQ(find("Canvas/Menu:TargetMarker").object, nullptr);
    EXPECT_EQ(find("Canvas/Menu/Quit:TargetMarker").component, &quitMarker);
    EXPECT_EQ(find("Sleeper/indicatorSound").object, sleeper.children()[0]);  // inactive objects count
    // The message gives the path as far as it could be followed, then the step that failed.
    EXPECT_EQ(pathOf("Canvas/Menu/Nope"), "missing: Canvas/Menu has no child \"Nope\"");
    EXPECT_EQ(pathOf("Garage"), "missing: no object named \"Garage\" at the top of the scene");
    EXPECT_EQ(pathOf("Canvas/Menu/Play:TargetMarker"), "missing: Canvas/Menu/Play has no TargetMarker");
}

TEST_F(TargetResolve, TagsTakeTheFirstActiveObject) {
    EXPECT_EQ(find("#Player").object, &bike);
    EXPECT_EQ(find("#Player/indicatorSound").object, &sound);
    // Sleeper still has the tag but is inactive. A tag lookup does not fall back to inactive
    // objects, unlike the type lookup in the next test.
    bike.setActive(false);
    EXPECT_EQ(pathOf("#Player"), "missing: no active object tagged \"Player\"");
}

TEST_F(TargetResolve, TypesPreferActiveObjectsThenTakeInactiveOnes) {
    Resolved r = find("@TargetProbe");
    EXPECT_EQ(r.component, &playProbe);
    EXPECT_EQ(r.object, &play);
    // Play and Quit both hang under this Canvas and Sleeper is already inactive, so no probe is
    // left on an active object.
    canvas.setActive(false);
    EXPECT_EQ(find("@TargetProbe").component, &playProbe);  // no active one left: first in order
    canvas.setActive(true);
    w.destroy(playProbe);
    EXPECT_EQ(find("@TargetProbe").component, &quitProbe);  // removal pending: already gone
}

TEST_F(TargetResolve, ReferenceFieldsLeadToWhatTheyHold) {
    playProbe.obj = &bike;
    playProbe.other = &quitProbe;
    quitProbe.obj = &canvas2;
    // The two entries separate two failures checked below: index 1 exists but is empty, while
    // index 2 is past the end.
    playProbe.list = {Weak<GameObject>(&extra), nullptr};
    // An index into the bindings leads to the component the binding points at, here Quit's marker.
    playProbe.onClick = {ButtonBinding{Weak<Component>(&quitMarker), "Ping", std::nullopt}};

    EXPECT_EQ(find("@TargetProbe.obj").object, &bike);
    EXPECT_EQ(find("@TargetProbe.obj/indicatorSound").object, &sound);
    EXPECT_EQ(find("@TargetProbe.other").component, &quitProbe);
    EXPECT_EQ(find("@TargetProbe.other.obj/Extra").object, &extra);
    EXPECT_EQ(find("@TargetProbe.list[0]").object, &extra);
    EXPECT_EQ(find("@TargetProbe.onClick[0]").component, &quitMarker);
    EXPECT_EQ(find("Canvas/Menu/Quit:TargetProbe.obj").object, &canvas2);
    EXPECT_EQ(pathOf("@TargetProbe.list[1]"), "missing: Canvas/Menu/Play:TargetProbe list[1] holds none");
    EXPECT_EQ(pathOf("@TargetProbe.list[2]"), "missing: Canvas/Menu/Play:TargetProbe list has 2 entries");
    // The message names Quit's probe, which owns the empty field, and not Play's, where the walk
    // began.
    quitProbe.obj = nullptr;
    EXPECT_EQ(pathOf("@TargetProbe.other.obj"), "missing: Canvas/Menu/Quit:TargetProbe obj holds none");
}

TEST_F(TargetResolve, FieldsThatCanNeverLeadAnywhereAreScriptErrors) {
    // With obj filled in, "obj[0]" and "obj.plain" must fail because the step itself is wrong, not
    // because the reference is empty. The bare "list" fails too: a list needs an index before it
    // leads to one object.
    playProbe.obj = &bike;
    for (const char* text : {"@TargetProbe.plain", "@TargetProbe.nope", "@TargetProbe.list", "@TargetProbe.obj[0]",
                             "@TargetProbe.obj.plain"}) {
        EXPECT_THROW(find(text), TargetError) << text;
    }
}

TEST_F(TargetResolve, ObjectsBeingRemovedAreNotFound) {
    // No step runs before the first check, so Quit must be gone from lookups as soon as its
    // parent's removal is requested. The step afterwards lets the removal go through, and the
    // first Menu must still be found.
    w.destroy(menu2);
    EXPECT_EQ(pathOf("Canvas/Menu/Quit"), "missing: Canvas/Menu has no child \"Quit\"");
    w.step(0.1f);
    EXPECT_EQ(find("Canvas/Menu").object, &menu1);
}

}  // namespace
}  // namespace pw::runner
