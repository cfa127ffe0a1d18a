import QtQml

// A condition for tryVerify that holds once an item has stayed where it is
// over four looks: a piece still sliding or growing in could take a click
// beside it, and on a loaded machine two looks can fall between the same two
// frames of its motion. `also` adds a value that must hold still too.
QtObject {
    function of(item, also) {
        let last = ""
        let stillFor = 0
        return () => {
            const p = item.mapToItem(null, 0, 0)
            const here = [p.x, p.y, item.width, item.height, also ? also() : ""].join()
            stillFor = here === last ? stillFor + 1 : 0
            last = here
            return stillFor >= 3
        }
    }
}
