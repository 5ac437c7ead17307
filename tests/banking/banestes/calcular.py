#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Banestes's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv. The nosso número of 8 has two digits, each
# modulus 11 with weights 2 to 13 from the right (0 for remainders 0 and 1, else 11 - remainder), the
# second over the number and the first; the free field is the ASBACE key of nosso número 8, account
# 11, modality (or "4") and "021"; the beneficiary box is agency "/" account as stored. A base that is
# not 23 digits is refused.
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, preenchido


def digito(doc):
    soma, peso = 0, 2
    for ch in reversed(doc):
        soma += int(ch) * peso
        peso = 2 if peso == 13 else peso + 1
    r = soma % 11
    return '0' if r <= 1 else str(11 - r)


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 3), preenchido(v['Conta'], 11), preenchido(v['Carteira'], 2)
    nn = v['NossoNumero'].zfill(8)
    d1 = digito(nn)
    dv = d1 + digito(nn + d1)
    modalidade = v['Modalidade'] or '4'
    if len(modalidade) != 1:
        print('\t'.join([str(n)] + [''] * 8 + ['Banestes: a modalidade "%s" do boleto não cabe na chave ASBACE, que leva '
                                                '1 caractere (vazia: 4)' % modalidade]))
        continue
    base = nn + conta.strip()[:11] + modalidade + '021'
    if len(base) != 23 or not base.isdigit():
        print('\t'.join([str(n)] + [''] * 8 + ['Banestes: a base da chave ASBACE ("%s") deve ter 23 dígitos' % base]))
        continue
    livre = base + asbace(base)
    cb = codigo_barras('021', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, nn + '-' + dv, ag + '/' + conta, cart, livre, cb, linha_digitavel(cb), '']))
