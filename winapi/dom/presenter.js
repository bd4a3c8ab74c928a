// The page's side of the DOM presenter (presenter.cc): builds the elements
// of each window in the desktop element the page hands over as
// Module.desktop, and turns the user's actions into calls of the core
// (DomPressed, DomTyped...) that then wake the waiting message loop.
// Module.elementOfWindow(handle) gives the page the element of a window;
// the page's Module.inLanguage(english), if given, says the system's own
// words of a window (its caption's buttons) in the page's language.
// Text from the core is Windows-1252 with CR LF line breaks.

mergeInto(LibraryManager.library, {
  $QuavixDom: {
    elements: {},  // window handle -> {kind, outer, inner, client}
    boxes: {},     // open message box -> its <dialog>
    wakeUp: null,         // resumes the waiting message loop
    decoder: null,
    encoder: null,        // character -> Windows-1252 byte

    // Windows-1252 bytes as a string; the five bytes with no character
    // become "?".
    stringFromAnsi: function(pointer, size) {
      if (!QuavixDom.decoder) QuavixDom.decoder = new TextDecoder('windows-1252');
      const bytes = HEAPU8.slice(pointer, pointer + size);
      for (let i = 0; i < bytes.length; ++i)
        if ([0x81, 0x8D, 0x8F, 0x90, 0x9D].includes(bytes[i])) bytes[i] = 0x3F;
      return QuavixDom.decoder.decode(bytes);
    },

    // A string as Windows-1252 bytes: "?" for a character the code page
    // lacks, as Windows writes it.
    ansiFromString: function(text) {
      if (!QuavixDom.encoder) {
        QuavixDom.encoder = {};
        const all = new Uint8Array(256).map((_, i) => i);
        const chars = new TextDecoder('windows-1252').decode(all);
        for (let i = 0; i < 256; ++i)
          if (![0x81, 0x8D, 0x8F, 0x90, 0x9D].includes(i)) QuavixDom.encoder[chars[i]] = i;
      }
      const bytes = [];
      for (const c of text) {
        const b = QuavixDom.encoder[c];
        bytes.push(b === undefined ? 0x3F : b);
      }
      return Uint8Array.from(bytes);
    },

    // The characters of a box's text as the core counts them: a line break
    // is CR LF.
    coreLength: function(text) {
      let length = 0;
      for (const c of text) length += c === '\n' ? 2 : 1;
      return length;
    },

    // What the user typed or pasted into `element`, that held `before`, goes
    // in up to `limit` characters, as on Windows: the rest of it is left
    // out, whatever the size of a paste.
    keepToLimit: function(element, before, limit) {
      const after = element.value;
      if (after.length <= limit / 2 || QuavixDom.coreLength(after) <= limit) return;
      const most = Math.min(before.length, after.length);
      let start = 0;
      while (start < most && before[start] === after[start]) ++start;
      let end = 0;
      while (end < most - start &&
             before[before.length - 1 - end] === after[after.length - 1 - end])
        ++end;
      // Never half a surrogate pair on either side.
      const high = (c) => c >= '\uD800' && c <= '\uDBFF';
      if (start > 0 && high(after[start - 1])) --start;
      if (end > 0 && high(after[after.length - end - 1])) --end;
      const head = after.slice(0, start), tail = after.slice(after.length - end);
      let room = limit - QuavixDom.coreLength(head) - QuavixDom.coreLength(tail);
      let fitting = '';
      for (const c of after.slice(start, after.length - end)) {
        room -= c === '\n' ? 2 : 1;
        if (room < 0) break;
        fitting += c;
      }
      element.value = head + fitting + tail;
      element.setSelectionRange(start + fitting.length, start + fitting.length);
    },

    // Resumes the message loop, if it waits, once the core has the event.
    wake: function() {
      const wakeUp = QuavixDom.wakeUp;
      QuavixDom.wakeUp = null;
      if (wakeUp) wakeUp();
    },

    place: function(element, x, y, width, height) {
      element.style.left = x + 'px';
      element.style.top = y + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    },

    // A control text: "&x" underlines x, "&&" is one "&".
    setMnemonicText: function(element, text) {
      element.textContent = '';
      let plain = '';
      for (let i = 0; i < text.length; ++i) {
        if (text[i] === '&' && i + 1 < text.length) {
          ++i;
          if (text[i] !== '&') {
            element.append(plain);
            plain = '';
            const u = document.createElement('u');
            u.textContent = text[i];
            element.append(u);
            continue;
          }
        }
        plain += text[i];
      }
      element.append(plain);
    },

    // A word of the system's own parts of a window (the caption's buttons,
    // a message box's icon), in the page's language: the page's
    // Module.inLanguage gives it from its English, which the element keeps
    // as data-l10n-label for the page to say again in another language.
    systemWord: function(element, english) {
      element.dataset.l10nLabel = english;
      const word = Module.inLanguage ? Module.inLanguage(english) : english;
      element.setAttribute('aria-label', word);
      return word;
    },

    // The caption of a frame or of a message box, with its buttons: each
    // [name, its English word].
    caption: function(title, buttons) {
      const bar = document.createElement('div');
      bar.className = 'qx-caption';
      const icon = document.createElement('img');
      icon.className = 'qx-caption-icon';
      icon.alt = '';
      icon.hidden = true;
      const text = document.createElement('span');
      text.className = 'qx-caption-text';
      text.textContent = title;
      bar.append(icon, text);
      for (const nameAndLabel of buttons) {
        const name = nameAndLabel[0], label = nameAndLabel[1];
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'qx-caption-button qx-' + name;
        button.title = QuavixDom.systemWord(button, label);
        bar.append(button);
      }
      return bar;
    },

    imageUrl: function(pointer, size, type) {
      const blob = new Blob([HEAPU8.slice(pointer, pointer + size)], {type: type});
      return URL.createObjectURL(blob);
    },
  },

  // The page may ask for the element that shows a window.
  $QuavixDom__postset: 'Module["elementOfWindow"] = function(handle) {' +
                       '  const entry = QuavixDom.elements[handle];' +
                       '  return entry ? entry.inner : null;' +
                       '};',

  DomScreenSize__deps: ['$QuavixDom'],
  DomScreenSize: function(width, height) {
    HEAP32[width >> 2] = Module.desktop.clientWidth;
    HEAP32[height >> 2] = Module.desktop.clientHeight;
  },

  DomCreateFrame__deps: ['$QuavixDom'],
  DomCreateFrame: function(handle, x, y, width, height, clientLeft, clientTop, clientWidth,
                           clientHeight, background, flags) {
    const frame = document.createElement('section');
    frame.className = 'qx-frame';
    frame.hidden = true;
    QuavixDom.place(frame, x, y, width, height);
    const buttons = [];
    if (flags & 2) buttons.push(['minimize', 'Minimize']);
    if (flags & 1) buttons.push(['close', 'Close']);
    const bar = QuavixDom.caption('', buttons);
    const client = document.createElement('div');
    client.className = 'qx-client';
    QuavixDom.place(client, clientLeft, clientTop, clientWidth, clientHeight);
    client.style.backgroundColor =
        'rgb(' + (background & 255) + ',' + (background >> 8 & 255) + ',' + (background >> 16 & 255) + ')';
    frame.append(bar, client);
    const close = bar.querySelector('.qx-close');
    if (close) close.addEventListener('click', () => {
      _DomCloseBoxPressed(handle);
      QuavixDom.wake();
    });
    // The page has no task bar: a minimised window keeps its caption, and
    // the same button brings it back.
    const minimize = bar.querySelector('.qx-minimize');
    if (minimize) minimize.addEventListener('click', () => {
      client.hidden = !client.hidden;
      frame.classList.toggle('qx-minimized', client.hidden);
    });
    Module.desktop.append(frame);
    QuavixDom.elements[handle] = {kind: 'frame', outer: frame, inner: bar, client: client};
  },

  DomCreateControl__deps: ['$QuavixDom', 'malloc', 'free'],
  DomCreateControl: function(handle, parent, kind, x, y, width, height, flags) {
    const owner = QuavixDom.elements[parent];
    if (!owner || !owner.client) return;
    let element;
    if (kind === 0) {
      // ES_MULTILINE boxes hold lines; the others one line of text.
      if (flags & 8) {
        element = document.createElement('textarea');
        element.wrap = 'off';
      } else {
        element = document.createElement('input');
        element.type = 'text';
      }
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.classList.toggle('qx-vscroll', (flags & 1) !== 0);
      element.classList.toggle('qx-hscroll', (flags & 2) !== 0);
      element.addEventListener('input', () => {
        QuavixDom.keepToLimit(element, element.qxText || '', _DomTextLimit(handle) >>> 0);
        element.qxText = element.value;
        const bytes = QuavixDom.ansiFromString(element.value.replace(/\r?\n/g, '\r\n'));
        const pointer = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, pointer);
        _DomTyped(handle, pointer, bytes.length);
        _free(pointer);
        QuavixDom.wake();
      });
    } else if (kind === 1) {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', () => {
        _DomPressed(handle);
        QuavixDom.wake();
      });
    } else if (kind === 3) {
      element = document.createElement('img');
      element.alt = '';
    } else {
      element = document.createElement('label');
    }
    element.id = 'qx-' + handle.toString(16);
    element.classList.add('qx-control', 'qx-' + ['edit', 'button', 'text', 'picture'][kind]);
    element.classList.toggle('qx-client-edge', (flags & 4) !== 0);
    element.hidden = true;
    QuavixDom.place(element, x, y, width, height);
    owner.client.append(element);
    QuavixDom.elements[handle] = {kind: element.localName, outer: element, inner: element};
  },

  DomDestroy__deps: ['$QuavixDom'],
  DomDestroy: function(handle) {
    const entry = QuavixDom.elements[handle];
    if (!entry) return;
    for (const img of entry.outer.querySelectorAll('img'))
      if (img.src.startsWith('blob:')) URL.revokeObjectURL(img.src);
    if (entry.outer.src && entry.outer.src.startsWith('blob:')) URL.revokeObjectURL(entry.outer.src);
    entry.outer.remove();
    delete QuavixDom.elements[handle];
  },

  DomShow__deps: ['$QuavixDom'],
  DomShow: function(handle, visible) {
    const entry = QuavixDom.elements[handle];
    if (entry) entry.outer.hidden = !visible;
  },

  DomSetText__deps: ['$QuavixDom'],
  DomSetText: function(handle, pointer, size) {
    const entry = QuavixDom.elements[handle];
    if (!entry) return;
    const text = QuavixDom.stringFromAnsi(pointer, size);
    if (entry.kind === 'frame') {
      entry.inner.querySelector('.qx-caption-text').textContent = text;
      entry.outer.setAttribute('aria-label', text);
    } else if (entry.kind === 'textarea' || entry.kind === 'input') {
      entry.inner.value = text.replace(/\r\n/g, '\n');
      entry.inner.qxText = entry.inner.value;
    } else if (entry.kind !== 'img') {
      QuavixDom.setMnemonicText(entry.inner, text);
    }
  },

  DomSetFont__deps: ['$QuavixDom'],
  DomSetFont: function(handle, face, points) {
    const entry = QuavixDom.elements[handle];
    if (!entry) return;
    entry.inner.style.fontFamily = '"' + UTF8ToString(face) + '", sans-serif';
    entry.inner.style.fontSize = points + 'pt';
  },

  DomSetImage__deps: ['$QuavixDom'],
  DomSetImage: function(handle, pointer, size, type, width, height) {
    const entry = QuavixDom.elements[handle];
    if (!entry) return;
    const img = entry.kind === 'frame' ? entry.inner.querySelector('img') : entry.inner;
    if (img.localName !== 'img') return;
    if (img.src.startsWith('blob:')) URL.revokeObjectURL(img.src);
    if (size === 0) {
      img.removeAttribute('src');
      img.hidden = entry.kind === 'frame';
      return;
    }
    img.src = QuavixDom.imageUrl(pointer, size, UTF8ToString(type));
    img.style.width = width + 'px';
    img.style.height = height + 'px';
    if (entry.kind === 'frame') img.hidden = false;
  },

  DomSetLabel__deps: ['$QuavixDom'],
  DomSetLabel: function(label, edit) {
    const box = QuavixDom.elements[edit];
    if (!box) return;
    for (const entry of Object.values(QuavixDom.elements))
      if (entry.kind === 'label' && entry.inner.htmlFor === box.inner.id) entry.inner.htmlFor = '';
    const entry = QuavixDom.elements[label];
    if (entry && entry.kind === 'label') entry.inner.htmlFor = box.inner.id;
  },

  DomOpenMessageBox__deps: ['$QuavixDom'],
  DomOpenMessageBox: function(box, text, textSize, caption, captionSize, icon) {
    const dialog = document.createElement('dialog');
    dialog.className = 'qx-message-box';
    const title = QuavixDom.stringFromAnsi(caption, captionSize);
    const bar = QuavixDom.caption(title, [['close', 'Close']]);
    bar.querySelector('.qx-caption-text').id = 'qx-box-caption-' + box;
    dialog.setAttribute('aria-labelledby', 'qx-box-caption-' + box);
    const body = document.createElement('div');
    body.className = 'qx-box-body';
    const names = {0x10: ['error', 'Error'], 0x20: ['question', 'Question'],
                   0x30: ['warning', 'Warning'], 0x40: ['information', 'Information']};
    if (names[icon]) {
      const image = document.createElement('span');
      image.className = 'qx-box-icon qx-icon-' + names[icon][0];
      image.setAttribute('role', 'img');
      QuavixDom.systemWord(image, names[icon][1]);
      body.append(image);
    }
    const message = document.createElement('p');
    message.className = 'qx-box-text';
    message.id = 'qx-box-text-' + box;
    message.textContent = QuavixDom.stringFromAnsi(text, textSize);
    dialog.setAttribute('aria-describedby', message.id);
    body.append(message);
    const buttons = document.createElement('div');
    buttons.className = 'qx-box-buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    buttons.append(ok);
    dialog.append(bar, body, buttons);
    // OK, the close box and Escape all give IDOK, as in a box with only OK.
    const close = () => {
      if (!(box in QuavixDom.boxes)) return;
      delete QuavixDom.boxes[box];
      dialog.remove();
      _DomMessageBoxClosed(box, 1);
      QuavixDom.wake();
    };
    ok.addEventListener('click', close);
    bar.querySelector('.qx-close').addEventListener('click', close);
    dialog.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') close();
    });
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close();
    });
    QuavixDom.boxes[box] = dialog;
    Module.desktop.append(dialog);
    // Like a box with no owner window, it leaves the other windows usable.
    dialog.show();
    ok.focus();
  },

  DomCloseMessageBox__deps: ['$QuavixDom'],
  DomCloseMessageBox: function(box) {
    const dialog = QuavixDom.boxes[box];
    if (!dialog) return;
    delete QuavixDom.boxes[box];
    dialog.remove();
  },

  DomWaitForInput__deps: ['$QuavixDom'],
  DomWaitForInput: function() {
    return Asyncify.handleSleep((wakeUp) => {
      QuavixDom.wakeUp = wakeUp;
    });
  },

  DomProgramEnded: function(exitCode) {
    if (Module.onProgramEnded) Module.onProgramEnded(exitCode);
  },
});
