#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Pense Bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv. Banco do Brasil's formation: the width of the
# number by convênio and carteira, the full nosso número (convênio and number), its modulus-11 digit
# (weights 9 to 2 from the right, the remainder itself, 10 "X"; none for a 7-digit convênio or a free
# 17-digit number); Pense Bank's own beneficiary box (agency, "/", account without leading zeros, no
# digits) and free field (convênio, number and "21" for a free 17-digit number; else "000000" for a
# 7-digit convênio, the full number, agency 4 and account 8 below 7 digits, the carteira). A convênio
# of more than seven digits is refused: its barcode would not have 44 digits.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel


def largura(c, k, n):
    if n >= 11 and ((c == 6 and k in ('16', '18')) or (c == 7 and k in ('17', '18'))):
        return 17
    if c <= 4:
        return 7
    if c == 5 or (c == 6 and k in ('12', '15', '17', '18')):
        return 5
    return 11 if c == 6 else 10


def digito(doc):
    soma, peso = 0, 9
    for ch in reversed(doc):
        soma += int(ch) * peso
        peso = 9 if peso == 2 else peso - 1
    r = soma % 11
    return 'X' if r == 10 else str(r)


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    conv, k = v['Convenio'], v['Carteira']
    c = len(conv)
    w = largura(c, k, len(v['NossoNumero']))
    nn = v['NossoNumero'].zfill(w)
    livre17 = k in ('16', '18') and c == 6 and w == 17
    if livre17:
        f = nn
    elif c <= 4:
        f = conv.zfill(4) + nn.zfill(7)
    elif c <= 6:
        f = conv.zfill(6) + nn.zfill(5)[-5:]
    elif c == 7:
        f = conv + nn[-10:]
    else:
        f = nn
    dv = digito(f)
    campo_nn = f if (c == 7 or livre17) else f + '-' + dv
    ced = v['Agencia'] + '/' + str(int(v['Conta']))
    cart = k + ('/' + v['Modalidade'] if v['Modalidade'] else '')
    if c > 7:
        erro = 'Pense Bank: o convênio do beneficiário ("%s") tem mais de 7 dígitos; o código de barras não teria 44 dígitos' % conv
        print('\t'.join([str(n)] + [''] * 8 + [erro]))
        continue
    if livre17:
        livre = conv + f + '21'
    elif c == 7:
        livre = '000000' + f + k
    else:
        livre = f + v['Agencia'].zfill(4) + str(int(v['Conta'])).zfill(8) + k
    cb = codigo_barras('001', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, campo_nn, ced, cart, livre, cb, linha_digitavel(cb), '']))
