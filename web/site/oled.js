'use strict';
// The OLED picture: the 1024-byte page frame painted on a canvas at a whole factor, and the
// same frame as an exact black-and-white PNG.
const oled = (() => {
  const width = 128;
  const height = 64;
  const gridColour = 'rgb(51, 51, 51)';

  // Where each pixel sits in a frame's bytes, learnt once from the device (its one frame rule).
  const byteOf = new Uint16Array(width * height);
  const maskOf = new Uint8Array(height);
  function learnLayout(pixelByte, pixelMask) {
    for (let y = 0; y < height; ++y) {
      maskOf[y] = pixelMask(y);
      for (let x = 0; x < width; ++x) byteOf[y * width + x] = pixelByte(x, y);
    }
  }

  function lit(frame, x, y) {
    return frame[byteOf[y * width + x]] & maskOf[y];
  }

  function fitText(factor) {
    return `128 × 64 · 1 Bit · 1024 Byte · effektiv ${factor}× · vollständig zentriert`;
  }

  // Lit pixels white, dark ones black, every pixel a factor x factor square, fully opaque.
  function imageData(frame, factor) {
    const image = new ImageData(width * factor, height * factor);
    const data = image.data;
    for (let y = 0; y < height * factor; ++y) {
      for (let x = 0; x < width * factor; ++x) {
        const value = lit(frame, Math.floor(x / factor), Math.floor(y / factor)) ? 255 : 0;
        const i = (y * width * factor + x) * 4;
        data[i] = data[i + 1] = data[i + 2] = value;
        data[i + 3] = 255;
      }
    }
    return image;
  }

  // From factor 3 on, a hairline grid over every pixel edge, the panel's border included.
  function paintGrid(context, factor) {
    context.fillStyle = gridColour;
    for (let k = 0; k <= width; ++k) context.fillRect(Math.min(k * factor, width * factor - 1), 0, 1, height * factor);
    for (let k = 0; k <= height; ++k) context.fillRect(0, Math.min(k * factor, height * factor - 1), width * factor, 1);
  }

  function paint(canvas, frame, factor, grid) {
    if (canvas.width !== width * factor) {
      canvas.width = width * factor;
      canvas.height = height * factor;
    }
    const context = canvas.getContext('2d');
    context.putImageData(imageData(frame, factor), 0, 0);
    if (grid && factor > 2) paintGrid(context, factor);
  }

  function pngBlob(frame, factor) {
    const canvas = document.createElement('canvas');
    canvas.width = width * factor;
    canvas.height = height * factor;
    canvas.getContext('2d').putImageData(imageData(frame, factor), 0, 0);
    return new Promise((resolve, reject) =>
      canvas.toBlob(blob => (blob ? resolve(blob) : reject(new Error('PNG encoding failed'))), 'image/png'));
  }

  return { width, height, learnLayout, fitText, paint, pngBlob };
})();
