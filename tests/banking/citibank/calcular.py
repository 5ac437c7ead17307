#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Citibank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv (the digit: modulus 11, weights 2 to 9 over the
# nosso número of 11, remainders 0 and 1 give 0, else 11 - remainder; the free field: "3", carteira 3,
# digits 2 to 10 of the account's digits and its digit, nosso número 11 and its digit; the
# beneficiary box: agency's last 5 with "-" and its digit when there is one, "/", account with "-" and
# its digit when there is one).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

so = lambda s: ''.join(c for c in s if c.isdigit())
com_digito = lambda s, dv: s + ('-' + dv if dv.strip() else '')
print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 5), preenchido(v['Conta'], 12), preenchido(v['Carteira'], 3)
    nn = v['NossoNumero'].zfill(11)
    r = resto11(nn, 9)
    dv = '0' if r <= 1 else str(11 - r)
    livre = '3' + so(cart).zfill(3) + (so(conta) + v['ContaDigito'])[1:10] + nn + dv
    cb = codigo_barras('745', v['Vencimento'], v['ValorDocumento'], livre)
    ced = com_digito(ag[-5:], v['AgenciaDigito']) + '/' + com_digito(conta, v['ContaDigito'])
    print('\t'.join([str(n), nn, dv, nn + '-' + dv, ced, cart, livre, cb, linha_digitavel(cb), '']))
