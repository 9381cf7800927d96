// The canvas's pixels per CSS pixel. SDL asks for the device's pixel ratio
// when it sizes a high-DPI canvas; the page answers with its render scale
// (Module.renderScale in index.html), which keeps a phone's 3x screen from
// making the game draw nine pixels for every CSS pixel.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    if (Module['renderScale']) return Module['renderScale']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
