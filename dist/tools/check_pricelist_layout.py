#!/usr/bin/env python3
# Usage: check_pricelist_layout.py PRICE_LIST   (prints the goods per category as the import would see them)
# Mimics the viewer's fixed-layout price-list reader to check the demo file.
import sys, collections
data = open(sys.argv[1], 'rb').read()
assert b'\n' not in data.replace(b'\r\n', b'')
lines = data.decode('cp1251').split('\r\n')
if lines and lines[-1] == '':
    lines.pop()
def tagtext(l):
    a = l.find('>'); b = l.rfind('</')
    return l[a+1:b] if a >= 0 and b > a else ''
TAGS = ['<categoryid>', '<currencyid>', '<price>', '<url>', '<name>', '<description>']
cats = []; mode = 0; store = collections.defaultdict(list); i = 0
while i < len(lines):
    l = lines[i]; lc = l.lower(); i += 1
    if mode == 0:
        if '<categories>' in lc: mode = 1
    elif mode == 1:
        p = lc.find('id=')
        if p >= 0:
            q = lc.find('"', p + 4)
            if q >= 0: cats.append((l[p+4:q], tagtext(l)))
        elif '</categories>' in lc: mode = 2
    else:
        if '<offer id="' in lc:
            v = [''] * 6
            for _ in range(7):
                if i >= len(lines): break
                l2 = lines[i]; i += 1; lc2 = l2.lower()
                for k, t in enumerate(TAGS):
                    if t in lc2:
                        if k < 5: v[k] = tagtext(l2)
                        else:
                            v[5] = lines[i] if i < len(lines) else ''; i += 1
                        break
            v[2] = v[2] + ' ' + v[1]
            ids = [c for c, _ in cats]
            if v[0] in ids:
                assert all(v[2:]) and v[2].endswith(' RUR') and v[3].startswith('http://shop.orvex.example/goods.php?id='), v
                store[v[0]].append(v)
            else:
                print('dropped', v)
for cid, name in cats:
    print(f'{cid:>3} {name}: {len(store[cid])}')
print('total', sum(len(x) for x in store.values()))
ex = store['11'][0]; print(ex)
