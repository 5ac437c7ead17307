#!/usr/bin/env python3
# Writes CNAB400PINEBRADESCO.ret of this folder as an edit of Bradesco's own CNAB 400 return file
# (tests/finance/slips/retornos/CNAB400BRADESCO.RET, provenance in its README): python3 retornos.py
#
# Every byte is the bank's but these:
# - header 27-46, the company code: this folder's beneficiary (12345, blank-filled as Pine writes
#   it); 77-94, the bank: "643BANCO PINE" (Pine sends the return of its titles collected through
#   Bradesco; the reader takes no other number);
# - in each of the six detail records, this folder's titles (boletos.tsv: the three it can number):
#   2-17 the beneficiary's inscription (CNPJ 11.222.333/0001-81), 21-37 its carteira, agency and
#   account in Bradesco's form, 71-82 the slip's Bradesco nosso número with its digit and 127-146
#   the same zero-filled (where Bradesco's file has them), 95-105 the slip's number alone (where
#   Pine's return carries the correspondent's number; Bradesco's own file has zeros there, 93-104,
#   and its rateio flag at 105), 117-126 the title's own number, 147-152 due date, 153-165 face
#   value, 254-266 amount paid, 267-279 interest, 296-301 credit date; records 4 and 5 turned into
#   liquidations (occurrence 06 at 109-110), for the file has none;
# - the trailer is the bank's as it stands (its totals are of the bank's titles, and no reader
#   takes them).
import os

aqui = os.path.dirname(os.path.abspath(__file__))
origem = os.path.join(aqui, '..', '..', 'finance', 'slips', 'retornos', 'CNAB400BRADESCO.RET')


def trocar(linha, campos):
    l = list(linha)
    for p, t in campos:
        assert len(l[p - 1:p - 1 + len(t)]) == len(t), (p, t)
        l[p - 1:p - 1 + len(t)] = list(t)
    return ''.join(l)


# carteira, agency, account with its digit, nosso número, its digit, due date, face value (cents)
A = ('009', '00001', '0123456', '7', '00000000002', 'P', '100524', 15075)
B = ('009', '00001', '0123456', '7', '00000000010', '0', '100524', 15075)
C = ('019', '01234', '0654321', '0', '00000000002', '8', '220225', 1)


def titulo(t, ocorrencia=None, pago=None, juros=0, credito=None):
    cart, ag, conta, dv_conta, nn, dv, venc, valor = t
    c = [(2, '02'), (4, '11222333000181'), (21, '0' + cart + ag + conta + dv_conta), (71, nn + dv), (95, nn),
         (117, ('SEU-' + nn.lstrip('0')).ljust(10)), (127, (nn + dv).rjust(20, '0')), (147, venc), (153, '%013d' % valor),
         (267, '%013d' % juros)]
    if ocorrencia: c.append((109, ocorrencia))
    if pago is not None: c.append((254, '%013d' % pago))
    if credito: c.append((296, credito))
    return c


with open(origem, 'rb') as f:
    linhas = f.read().decode('latin-1').split('\r\n')
assert linhas[-1] == '' and len(linhas) == 9, len(linhas)
linhas[0] = trocar(linhas[0], [(27, '12345'.ljust(20)), (77, '643BANCO PINE'.ljust(18))])
# the bank's records in their order (a confirmation carrying the face value as paid, four more
# confirmations, a write-off 10): A, B and C confirmed, A and C paid, C written off
edicoes = [
    titulo(A, pago=15075),
    titulo(B, pago=0),
    titulo(C, pago=0),
    # A paid late: the paid field holds face plus interest, as Bradesco's does
    titulo(A, '06', pago=15225, juros=150, credito='160515'),
    titulo(C, '06', pago=1, credito='160515'),
    # the bank's 10 kept: under Pine's codes, written off for having been paid
    titulo(C, pago=0),
]
for i, campos in enumerate(edicoes, start=1):
    linhas[i] = trocar(linhas[i], campos)
    assert len(linhas[i]) == 400, i
with open(os.path.join(aqui, 'CNAB400PINEBRADESCO.ret'), 'wb') as f:
    f.write('\r\n'.join(linhas).encode('latin-1'))
