#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import datetime, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, resto11


def dv11(texto, maior=9):
    r = resto11(texto, maior)
    return str(0 if r <= 1 else 11 - r)


print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    cart, cod = v['Carteira'], v['CodigoCedente']
    if cart.isdigit():
        cart = cart.zfill(3)  # the carteira is kept in three digits
    csb = cart == 'CSB' or (cart.isdigit() and int(cart) == 1)
    cnr = cart == 'CNR' or (cart.isdigit() and int(cart) == 2)
    nn = v['NossoNumero'].zfill(5 if csb else 13)
    venc = datetime.date.fromisoformat(v['Vencimento'])
    n13 = nn[-13:].zfill(13)
    d1 = dv11(n13)
    s = int(n13 + d1 + '4') + int(cod) + int(venc.strftime('%d%m%y'))
    dv = d1 + '4' + dv11(str(s))
    if csb:
        base = nn[-10:] if len(nn) >= 6 else v.get('Convenio', '').strip().zfill(5)[:5] + nn[-5:]
        campo = base[-10:] + dv11(base, 7)
        box = v['Agencia'].zfill(4) + '-' + cod
    else:
        campo = nn + '-' + dv
        box = cod
    if not csb and not cnr:
        print('\t'.join([str(n)] + [''] * 8 + ['Carteira Inválida.  Utilize "CSB", "CNR", "1" ou "2"']))
        continue
    if csb:
        livre = campo.zfill(13)[-11:] + v['Agencia'].zfill(4) + v['Conta'].zfill(5) + v['ContaDigito'].zfill(2) + '001'
    else:
        livre = cod.zfill(7) + n13 + '%03d%d' % (venc.timetuple().tm_yday, venc.year % 10) + '2'
    cb = codigo_barras('399', v['Vencimento'], v['ValorDocumento'], livre)
    # the free-field column is the base's: this bank builds its barcode whole
    print('\t'.join([str(n), nn, dv, campo, box, cart, '', cb, linha_digitavel(cb), '']))
