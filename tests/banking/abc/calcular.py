#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from ABC Brasil's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv. The digit: modulus 10, weights 2 and 1 from the
# right (a product above 9 as the sum of its digits) over agency, modality and the nosso número of 10
# as held (any other character as 0); the nosso-número box: modality "/" number "-" digit; the
# beneficiary box: agency "-" digit "/" account "-" digit; the free field: the agency in 4 digits,
# modality and operation (ten characters between them, else refused), number and digit.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10, preenchido

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 4), preenchido(v['Conta'], 8), preenchido(v['Carteira'], 3)
    nn = v['NossoNumero'].zfill(10)
    doc = ''.join(c if c.isdigit() else '0' for c in ag + v['Modalidade'] + nn)
    dv = str(mod10(doc))
    caixa = v['Modalidade'] + '/' + nn + '-' + dv
    mo = v['Modalidade'] + v['Operacao']
    if len(mo) != 10:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: a modalidade "%s" e a operação "%s" do banco ABC Brasil devem somar 10 caracteres'
                                               % (v['Modalidade'], v['Operacao'])]))
        continue
    livre = ''.join(c for c in ag if c.isdigit()).zfill(4) + mo + nn + dv
    cb = codigo_barras('246', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, caixa, ag + '-' + v['AgenciaDigito'] + '/' + conta + '-' + v['ContaDigito'], cart, livre, cb,
                     linha_digitavel(cb), '']))
