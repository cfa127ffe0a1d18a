import QtQuick
import QtTest
import Plenwick.Kit

// The helper that keeps a write to a property named at run time when the
// bindings are compiled to C++.
TestCase {
    name: "BindingHelpers"

    Item {
        id: target
        property real level: 0
        property alias shade: inner.opacity
        readonly property int fixed: 3
        Item { id: inner }
    }

    function test_aNamedPropertyIsWritten_data() {
        return [
            { tag: "declared", name: "level", value: 0.5, read: () => target.level },
            { tag: "built in", name: "width", value: 42, read: () => target.width },
            { tag: "alias", name: "shade", value: 0.25, read: () => inner.opacity },
        ]
    }
    function test_aNamedPropertyIsWritten(data) {
        Properties.write(target, data.name, data.value)
        compare(data.read(), data.value)
    }

    function test_whatCannotBeWrittenIsSaidAndLeftAlone_data() {
        return [
            { tag: "read only", name: "fixed" },
            { tag: "missing", name: "noSuchProperty" },
        ]
    }
    function test_whatCannotBeWrittenIsSaidAndLeftAlone(data) {
        ignoreWarning(new RegExp("Properties.write: .* has no writable property " + data.name))
        Properties.write(target, data.name, 9)
        compare(target.fixed, 3)
        Properties.write(null, data.name, 9)
    }
}
