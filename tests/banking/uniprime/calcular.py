#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv for the banks on Bradesco's frame from their
# written rules, apart from the program: python3 calcular.py <pasta> <banco> > <pasta>/boletos-esperado.tsv
# (the nosso-número digit: modulus 11 over carteira + number, weights 2 to 7, remainder 0 "0", 1 "P";
# free field: agency 4, carteira 2, nosso número 11, account 7, "0"). With "unicredsc" the carteira has
# three digits of which the 2nd and 3rd count, and remainders 0 and 1 give "0" (Unicred's digit).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

pasta, banco = os.path.join(aqui, '..', sys.argv[1]), sys.argv[2]
unicred = len(sys.argv) > 3 and sys.argv[3] == 'unicredsc'
# Cresol: an agency of five digits, written as a number of four in the free field and the box.
cresol = len(sys.argv) > 3 and sys.argv[3] in ('cresol', 'cresol133')
# Cresol under its own number: the nosso-número box without the carteira.
sem_carteira = len(sys.argv) > 3 and sys.argv[3] == 'cresol133'


def digito(doc):
    r = resto11(doc, 7)
    return '0' if r == 0 else ('0' if unicred else 'P') if r == 1 else str(11 - r)


print(CABECALHO)
for n, v in ler_casos(os.path.join(pasta, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 5 if cresol else 4), preenchido(v['Conta'], 7), preenchido(v['Carteira'], 3 if unicred else 2)
    nn = v['NossoNumero'].zfill(11)
    c2 = cart.zfill(3)[1:3] if unicred else cart
    dv = digito(c2 + nn)
    so = lambda s: ''.join(c for c in s if c.isdigit())
    ag4 = str(int(so(ag) or '0')).zfill(4) if cresol else so(ag).zfill(4)
    livre = ag4 + c2 + nn + so(conta)[-7:].zfill(7) + '0'
    cb = codigo_barras(banco, v['Vencimento'], v['ValorDocumento'], livre)
    ced = (ag4 if cresol else ag) + '-' + v.get('AgenciaDigito', '') + '/' + conta + '-' + v.get('ContaDigito', '')
    print('\t'.join([str(n), nn, dv, ('' if sem_carteira else c2 + '/') + nn + '-' + dv, ced, cart, livre, cb, linha_digitavel(cb), '']))
