#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"

namespace pw {
namespace {

// The gaps matter: Third is the third name but has the value 7, so mixing up position and value
// shows, and 5 is free to serve as an unlisted number.
enum class ProbeMode : int32_t { First = 0, Second = 2, Third = 7 };
// The table repeats the enumeration by hand and must be kept in step with it. Its names are the
// words the parser accepts, and a refusal lists them in this order.
PW_REGISTER_ENUM(ProbeMode, {{"First", 0}, {"Second", 2}, {"Third", 7}});

// One field of each kind that scripts write.
class FieldTextProbe : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    ProbeMode mode = ProbeMode::First;
    Vec3 offset{0, 0, 0};
    Vec2 size{0, 0};
    Color tint;
    ClipRef clip;
    TextureRef image;
    Weak<GameObject> target;
    Weak<FieldTextProbe> partner;
    // Lists and bindings are here for printing: formatField() shows their entries, but text for
    // numbers or onClick is refused with "cannot be written".
    std::vector<int32_t> numbers;
    std::vector<Weak<GameObject>> stops;
    std::vector<ButtonBinding> onClick;
};

// The names given here are the ones the tests pass to field(), so a new probe field needs an entry
// before a test can reach it.
PW_REGISTER(FieldTextProbe) {
    t.field("flag", &FieldTextProbe::flag)
        .field("count", &FieldTextProbe::count)
        .field("speed", &FieldTextProbe::speed)
        .field("label", &FieldTextProbe::label)
        .field("mode", &FieldTextProbe::mode)
        .field("offset", &FieldTextProbe::offset)
        .field("size", &FieldTextProbe::size)
        .field("tint", &FieldTextProbe::tint)
        .field("clip", &FieldTextProbe::clip)
        .field("image", &FieldTextProbe::image)
        .field("target", &FieldTextProbe::target)
        .field("partner", &FieldTextProbe::partner)
        .field("numbers", &FieldTextProbe::numbers)
        .field("stops", &FieldTextProbe::stops)
        .field("onClick", &FieldTextProbe::onClick);
}

// A component of another type, to be refused by a Weak<FieldTextProbe> field.
class FieldTextOther : public Component {};
PW_REGISTER(FieldTextOther) {}

class FieldTextTest : public ::testing::Test {
protected:
    // Wheel is a child of Car, which is why its path prints as "Car/Wheel". The probe on Car is
    // the one written to, the one on Wheel serves as a reference target, and Road carries no probe
    // so that it can be refused for partner.
    FieldTextTest()
        : car(w.createObject("Car")),
          wheel(w.createObject("Wheel", &car)),
          road(w.createObject("Road")),
          probe(car.addComponent<FieldTextProbe>()),
          other(wheel.addComponent<FieldTextProbe>()),
          stranger(wheel.addComponent<FieldTextOther>()) {}

    const FieldInfo& field(const char* name) {
        const FieldInfo* f = Registry::instance().find("FieldTextProbe")->field(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // Parses text into the field and writes it; returns the error, if any.
    std::string write(const char* name, std::string_view text) {
        FieldParse p = parseFieldValue(field(name), text, lookups);
        if (!p.value) return p.error;
        // Reached only with a parsed value, so a parse error cannot touch the field. Writing can
        // still report a problem of its own; an empty string means both stages succeeded.
        auto problem = writeField(field(name), probe, *p.value);
        return problem ? *problem : std::string();
    }
    std::string show(const char* name) { return formatField(field(name), probe); }

    // Members are initialised in declaration order, so the world comes first, then the objects,
    // then their components. The references below point into it and are valid only while their
    // object lives.
    World w;
    GameObject& car;
    GameObject& wheel;
    GameObject& road;
    FieldTextProbe& probe;
    FieldTextProbe& other;
    FieldTextOther& stranger;
    // Tokens name the test's objects directly: "Car", "Wheel", "Road", "Wheel:probe", "Wheel:other".
    RefResolver refs = [this](std::string_view token) -> FieldTarget {
        // The result holds object, component and error text. A bare object name leaves the
        // component null, and the field's type decides what to make of that.
        if (token == "Car") return {&car, nullptr, {}};
        if (token == "Wheel") return {&wheel, nullptr, {}};
        if (token == "Road") return {&road, nullptr, {}};
        // The token's second half does not follow the member names: "Wheel:probe" gives the member
        // other, while "Wheel:other" gives stranger, the component of the wrong type.
        if (token == "Wheel:probe") return {&wheel, &other, {}};
        if (token == "Wheel:other") return {&wheel, &stranger, {}};
        // This text comes back as the parse error, which the refusal test looks for as "nothing
        // called Bus".
        return {nullptr, nullptr, "nothing called " + std::string(token)};
    };
    ClipRef horn = std::make_shared<const AudioClip>(AudioClip{"horn", 2.5f});
    // The project declares the clip "horn" and the image "arrow".
    FieldLookups lookups{refs, [this](std::string_view n) { return n == "horn" ? horn : nullptr; },
                         [](std::string_view n) -> std::optional<TextureRef> {
                             // The optional separates "no such image" from a valid reference; a
                             // missing clip is reported by a null pointer instead.
                             if (n == "arrow") return TextureRef{"arrow"};
                             return std::nullopt;
                         }};
};

TEST_F(FieldTextTest, ValuesWrittenAsTextReadBackInTheirCanonicalForm) {
    struct Case {
        const char* field;
        const char* text;
        const char* shown;
    };
    // The rows run in order on the same probe without a reset, and the checks after the loop rely
    // on the last row of mode, clip and partner. Input and output differ where text is normalised:
    // "+5" loses its sign, "1,0,0" gains an alpha of 1, and "7" becomes the name Third.
    const Case cases[] = {
        {"flag", "true", "true"},
        {"count", "-12", "-12"},
        {"count", "+5", "5"},
        {"speed", "0.25", "0.25"},
        {"speed", "-3", "-3"},
        {"label", "Hello world", "\"Hello world\""},
        {"label", "say \"hi\"", "\"say \\\"hi\\\"\""},
        {"mode", "Second", "Second"},
        {"mode", "7", "Third"},
        {"mode", "5", "5"},  // a number the enumeration does not list (flag sets)
        {"offset", "1, 2.5,-3", "1,2.5,-3"},
        {"size", "4,5", "4,5"},
        {"tint", "1,0,0", "1,0,0,1"},
        {"tint", "0.5,0.5,0.5,0.2", "0.5,0.5,0.5,0.2"},
        {"clip", "horn", "horn"},
        {"clip", "none", "none"},
        {"image", "arrow", "arrow"},
        {"target", "Wheel", "Car/Wheel"},
        {"target", "Wheel:other", "Car/Wheel"},            // a component names its object
        {"partner", "Wheel", "Car/Wheel:FieldTextProbe"},  // an object names its component of the type
        {"partner", "none", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(c.field, c.text), "") << c.field << " " << c.text;
        EXPECT_EQ(show(c.field), c.shown) << c.field << " " << c.text;
    }
    EXPECT_EQ(probe.mode, static_cast<ProbeMode>(5));
    // The last clip row left none behind, so the clip is set again before checking that the field
    // holds the very same shared object the lookup returned.
    write("clip", "horn");
    EXPECT_EQ(probe.clip, horn);  // the project's clip, with its length
    EXPECT_EQ(probe.partner.get(), nullptr);
    write("partner", "Wheel:probe");
    EXPECT_EQ(probe.partner.get(), &other);
}

TEST_F(FieldTextTest, TextThatIsNotAValueOfTheFieldIsRefusedAndTheFieldKept) {
    // Values other than the defaults, so that a field reset by a refused write can be told from
    // one that was kept.
    probe.count = 3;
    probe.offset = {1, 1, 1};
    struct Case {
        const char* field;
        const char* text;
        const char* error;  // part of the message
    };
    // Some rows would pass a careless conversion: 4294967296 is 2^32 and would wrap to 0, 1e50 is
    // beyond a float's range, and "2m" starts with a valid number. "Wheel:other" and "Road" both
    // resolve, but the first is a component of another type and the second an object without a
    // FieldTextProbe.
    const Case cases[] = {
        {"flag", "yes", "true or false"},
        {"flag", "1", "true or false"},
        {"count", "1.5", "32-bit integer"},
        {"count", "4294967296", "32-bit integer"},
        {"count", "", "32-bit integer"},
        {"speed", "nan", "a number"},
        {"speed", "inf", "a number"},
        {"speed", "1e50", "a number"},
        {"speed", "2m", "a number"},
        {"mode", "Fourth", "First, Second, Third"},
        {"offset", "1,2", "x,y,z"},
        {"offset", "1,2,3,4", "x,y,z"},
        {"offset", "1,,3", "x,y,z"},
        {"tint", "1,2", "r,g,b"},
        {"target", "Bus", "nothing called Bus"},
        {"partner", "Wheel:other", "is not a FieldTextProbe"},
        {"partner", "Road", "has no FieldTextProbe"},
        {"clip", "siren", "no clip named \"siren\""},
        {"image", "circle", "no texture named \"circle\""},
        {"numbers", "1,2", "cannot be written"},
        {"onClick", "x", "cannot be written"},
    };
    // Set before the loop, so the refused partner rows have a live reference they could wrongly
    // clear.
    probe.partner = &other;
    for (const Case& c : cases) {
        const std::string error = write(c.field, c.text);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.field << " " << c.text << ": " << error;
    }
    EXPECT_EQ(probe.partner.get(), &other);
    EXPECT_EQ(probe.clip, nullptr);
    EXPECT_EQ(probe.count, 3);
    EXPECT_EQ(probe.offset, Vec3(1, 1, 1));
}

TEST_F(FieldTextTest, FloatsCompareWithinATenThousandthAndOnlyNumbersHaveAnOrder) {
    // Takes the value without checking it, so use it only with text the field accepts.
    auto value = [&](const char* name, const char* text) { return *parseFieldValue(field(name), text, lookups).value; };
    EXPECT_TRUE(fieldValuesEqual(value("speed", "1"), value("speed", "1.00005")));
    EXPECT_FALSE(fieldValuesEqual(value("speed", "1"), value("speed", "1.001")));
    // The tolerance applies to each component by itself. The differences are 0.00009 and 0.00005,
    // each below 0.0001, although the distance between the two points is about 0.000103.
    EXPECT_TRUE(fieldValuesEqual(value("offset", "1,2,3"), value("offset", "1.00009,2,2.99995")));
    EXPECT_FALSE(fieldValuesEqual(value("offset", "1,2,3"), value("offset", "1,2,3.01")));
    EXPECT_TRUE(fieldValuesEqual(value("mode", "Second"), value("mode", "2")));
    EXPECT_FALSE(fieldValuesEqual(value("label", "a"), value("label", "A")));
    // A GameObject field keeps only the object, so naming a component on Wheel gives the same
    // value as naming Wheel.
    EXPECT_TRUE(fieldValuesEqual(value("target", "Wheel"), value("target", "Wheel:probe")));
    EXPECT_FALSE(fieldValuesEqual(value("target", "Wheel"), value("target", "Car")));

    EXPECT_EQ(fieldNumber(value("mode", "Third")), 7.0);
    EXPECT_EQ(fieldNumber(value("count", "-4")), -4.0);
    // The field's kind decides, not the text: "4" in a label is still a string and has no number.
    EXPECT_EQ(fieldNumber(value("label", "4")), std::nullopt);
    EXPECT_EQ(fieldNumber(value("offset", "1,2,3")), std::nullopt);
}

TEST_F(FieldTextTest, ListsAndBindingsPrintTheirEntries) {
    probe.numbers = {3, -1};
    probe.stops = {Weak<GameObject>(&wheel), nullptr, Weak<GameObject>(&car)};
    // The last member is the optional argument: without one the binding prints as ".Ping", with 4
    // as ".Code(4)".
    probe.onClick = {ButtonBinding{Weak<Component>(&other), "Ping", std::nullopt},
                     ButtonBinding{Weak<Component>(&other), "Code", 4}};
    EXPECT_EQ(show("numbers"), "[3, -1]");
    EXPECT_EQ(show("stops"), "[Car/Wheel, none, Car]");
    EXPECT_EQ(show("onClick"), "[Car/Wheel:FieldTextProbe.Ping, Car/Wheel:FieldTextProbe.Code(4)]");
    // Lists can be printed but not read as a value, so there is nothing to compare them with.
    EXPECT_EQ(readField(field("numbers"), probe), std::nullopt);
}

TEST_F(FieldTextTest, AReferenceToARemovedObjectReadsNone) {
    ASSERT_EQ(write("target", "Wheel"), "");
    w.destroy(wheel);
    // The reference is checked only after a step, so the test says nothing about what it reads
    // between destroy() and the step. From here on wheel, other and stranger must not be used.
    w.step(0.1f);
    EXPECT_EQ(show("target"), "none");
}

}  // namespace
}  // namespace pw
