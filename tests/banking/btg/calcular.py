#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from BTG Pactual's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv (the digit: modulus 11, weights 2 to 7 over the
# carteira of 2 and the nosso número of 11, remainder 1 "P", 0 "0", else 11 - remainder; the free
# field: agency 4, carteira as a number of 2, nosso número 11, the account's last 7, "0"; the boxes:
# carteira as a number of 3, "/", nosso número, "-", digit, and agency's last 4, "/", the code).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], 7), preenchido(v['Carteira'], 2)
    nn = v['NossoNumero'].zfill(11)
    r = resto11(cart + nn, 7)
    dv = '0' if r == 0 else 'P' if r == 1 else str(11 - r)
    livre = ag + '%02d' % int(cart) + nn + conta[-7:] + '0'
    cb = codigo_barras('208', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, '%03d/%s-%s' % (int(cart), nn, dv), ag[-4:] + '/' + v['CodigoCedente'], cart, livre, cb,
                     linha_digitavel(cb), '']))
