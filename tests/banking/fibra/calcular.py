#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, nn = v['Agencia'].zfill(4), v['NossoNumero'].zfill(10)
    cart = v['Carteira'].zfill(3) if v['Carteira'].isdigit() else v['Carteira']
    # the carteira of the barcode and the box: "D" is 110, "6" (held as "006") stays
    cb_cart = {'D': '110', '6': '121'}.get(cart, cart)
    # one digit: modulus 10, weights 2, 1 from the right, over agency, that carteira and the number
    dv = str(mod10(ag + cb_cart.zfill(3) + nn))
    livre = ag + cb_cart.zfill(3) + v['Operacao'].zfill(7) + nn + dv
    cb = codigo_barras('224', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, cb_cart + '/' + nn + '-' + dv, ag + '/' + v['Conta'].zfill(9), cart, livre, cb, linha_digitavel(cb), '']))
