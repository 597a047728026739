"""The files the game's code names are in the built asset folder and can be read: pictures decode,
sounds and particle descriptions parse. The names come from the code itself (every scene, the frame
and the shared pieces); asset_paths_computed.txt adds the few paths the code puts together while it
runs (a number drawn at random, a cow's parts folder)."""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ET
import zlib

from runner import main
import atlas  # noqa: E402  (runner puts tools/ on the path)

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
COMPUTED = os.path.join(HERE, 'asset_paths_computed.txt')
# What the game writes into its writable folder, named like an asset but none.
WRITTEN = {'screenshot.png'}

PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # by PNG colour type


def computed_paths():
    with open(COMPUTED, encoding='utf-8') as f:
        return [row.split('\t')[0] for row in f.read().splitlines()[1:] if row.strip()]


def listed_paths():
    """Every asset path the code names, and those it puts together; sorted. A name that is only a
    piece of a path put together (a pattern, a part's file name) stands for the listed paths."""
    computed = computed_paths()
    named = set()
    for source in glob.glob(os.path.join(REPO, 'Classes', '*.h')) + glob.glob(os.path.join(REPO, 'Classes', '*.cpp')):
        with open(source, encoding='utf-8') as f:
            for name in re.findall(r'"([^"\n]+\.(?:png|mp3|wav|plist))"', f.read()):
                name = name.lstrip('/')
                piece = '(.*/)?' + re.escape(name).replace('%d', r'\d+')
                if name in WRITTEN or any(re.fullmatch(piece, c) for c in computed):
                    continue
                assert '%' not in name, 'no path in %s fills the pattern %s' % (COMPUTED, name)
                named.add(name)
    return sorted(named | set(computed))


def png_problem(data):
    """Why `data` is not a whole, decodable PNG (None when it is)."""
    if data[:8] != PNG_SIGNATURE:
        return 'no PNG signature'
    pos, header, idat, ended = 8, None, [], False
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            return 'truncated %s chunk' % kind.decode('latin-1')
        if zlib.crc32(kind + body) != struct.unpack('>I', crc)[0]:
            return 'bad CRC in %s chunk' % kind.decode('latin-1')
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            ended = True
            break
        pos += 12 + length
    if not header or not idat or not ended:
        return 'missing IHDR, IDAT or IEND'
    width, height, depth, colour, _, _, interlace = header
    if width == 0 or height == 0 or colour not in CHANNELS:
        return 'bad header %r' % (header,)
    try:
        raw = zlib.decompress(b''.join(idat))
    except zlib.error as e:
        return 'image data does not inflate: %s' % e
    bits = CHANNELS[colour] * depth
    # Each row is a filter byte and its pixels; an interlaced picture is seven smaller passes.
    passes = [(0, 0, 1, 1)] if interlace == 0 else [
        (0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    expected = 0
    for x0, y0, dx, dy in passes:
        w = (width - x0 + dx - 1) // dx
        h = (height - y0 + dy - 1) // dy
        if w and h:
            expected += h * (1 + (w * bits + 7) // 8)
    if len(raw) != expected:
        return '%dx%d picture with %d bytes of rows, expected %d' % (width, height, len(raw), expected)
    if any(raw[i] > 4 for i in row_starts(width, height, bits, passes)):
        return 'unknown row filter'
    return None


def row_starts(width, height, bits, passes):
    at = 0
    for x0, y0, dx, dy in passes:
        w = (width - x0 + dx - 1) // dx
        h = (height - y0 + dy - 1) // dy
        if not (w and h):
            continue
        for _ in range(h):
            yield at
            at += 1 + (w * bits + 7) // 8


def problem_of(full):
    """Why the asset file at `full` cannot be used (None when it can)."""
    if not os.path.isfile(full):
        return 'missing'
    with open(full, 'rb') as f:
        data = f.read()
    if full.endswith('.png'):
        return png_problem(data)
    if full.endswith('.wav'):
        try:
            with wave.open(full) as w:
                return None if w.getnframes() > 0 else 'no audio frames'
        except (wave.Error, EOFError) as e:
            return 'not a WAV file: %s' % e
    if full.endswith('.mp3'):
        # An ID3 tag or straight away an MPEG audio frame header.
        ok = data[:3] == b'ID3' or (len(data) > 1 and data[0] == 0xFF and data[1] & 0xE0 == 0xE0)
        return None if ok and len(data) > 1000 else 'not an MP3 file'
    if full.endswith('.plist'):
        try:
            texture = atlas.plist_texture(full)
        except ET.ParseError as e:
            return 'not well-formed: %s' % e
        if texture:
            inner = problem_of(os.path.join(os.path.dirname(full), texture))
            if inner:
                return 'its particle picture %s: %s' % (texture, inner)
        return None
    return 'unexpected kind of file'


def test_listed_assets_exist_according_to_the_pipeline(game):
    paths = listed_paths()
    # The code's own names are most of them; spot-check one of each kind.
    for p in ('main page/bg.png', 'CowSoundParticels/moo.wav', 'CowSoundParticels/sparkle.mp3',
              'CowSoundParticels/giftShopSuccessStars.plist', 'loading/bg/5.png'):
        assert p in paths, p
    with tempfile.NamedTemporaryFile('w', suffix='.tsv', encoding='utf-8') as table:
        table.write('path\tused by\n' + ''.join('%s\tthe game\n' % p for p in paths))
        table.flush()
        p = subprocess.run([sys.executable, os.path.join(REPO, 'tools', 'build_assets.py'), '--check', table.name,
                            '--out', game.assets], capture_output=True, text=True)
    assert p.returncode == 0, 'missing in %s:\n%s%s' % (game.assets, p.stdout, p.stderr)


def test_listed_assets_decode(game):
    paths = listed_paths()
    bad = ['%s: %s' % (p, why) for p in paths for why in [problem_of(os.path.join(game.assets, p))] if why]
    assert not bad, '\n'.join(bad)


def test_decoder_catches_broken_pictures(game):
    # The check itself must see a truncated or corrupted picture.
    with open(os.path.join(game.assets, 'main page', 'bg.png'), 'rb') as f:
        good = f.read()
    assert png_problem(good) is None
    assert png_problem(good[:len(good) // 2])
    flipped = bytearray(good)
    flipped[len(good) // 2] ^= 0xFF
    assert png_problem(bytes(flipped))


def test_title_and_loading_screen_load_every_file_they_name(game):
    r = game.play('''
        wait 2
        tap 827 276
        wait 15
        expect scene SelectionScene
    ''')
    assert r.code == 0, r.stderr
    complaints = [l for l in r.logs() if l.split(':')[0] in ('texture', 'audio', 'particles', 'file')]
    assert not complaints, complaints


def registered_scenes(game):
    """The scene classes the game registers, as the runner lists them."""
    p = subprocess.run([game.binary, '--list-scenes'], capture_output=True, text=True, timeout=60)
    assert p.returncode == 0, p.stderr
    names = p.stdout.split()
    assert 'MainScene' in names and 'GermMiniGameScene' in names, names
    return names


def test_every_scene_loads_every_file_it_names(game):
    # The title and the loading screen are played through above; every other scene on its own.
    for scene in registered_scenes(game):
        if scene in ('MainScene', 'LoadScene'):
            continue
        r = game.play('wait 3', start=scene, size='240x160')
        assert r.code == 0, r.stderr
        complaints = [l for l in r.logs() if l.split(':')[0] in ('texture', 'audio', 'particles', 'file')]
        assert not complaints, (scene, complaints)


main(globals())
