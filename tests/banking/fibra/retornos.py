#!/usr/bin/env python3
# Writes the hand-made return file of this folder from the positions of the bank's layout:
# python3 retornos.py
import os
aqui = os.path.dirname(os.path.abspath(__file__))


def linha(*campos):
    l = [' '] * 400
    for p, t in campos:
        l[p - 1:p - 1 + len(t)] = list(t)
    assert len(l) == 400, campos
    return ''.join(l)


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', vencimento='100524', credito='', rejeicao='', na109=False):
    campos = [(1, '102'), (4, '11222333000181'), (18, '0001'), (22, '0000000000123456'), (38, 'SEU-' + doc), (63, nn), (83, '110'), (111, '140524'), (117, 'NF'),
              (119, '080524'), (147, vencimento), (153, '0000000010000'), (166, '237'), (169, '1234'), (174, '01'),
              (176, '0000000000250'), (241, '0000000000000'), (254, recebido), (267, '0000000000150'), (386, credito)]
    campos.append((109, ocorrencia) if na109 else (90, ocorrencia))
    if rejeicao:
        campos.append((241, rejeicao.ljust(140)))
    return linha(*campos)


linhas = [
    # as the bank writes it: zeros for the beneficiary code, the account in each line
    linha((1, '02RETORNO01COBRANCA'), (27, '00000000000000000000'), (47, 'PADARIA SAO JOAO LTDA'), (77, '224FIBRA'), (95, '130524'), (395, '000001')),
    detalhe('01', '0000000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '0000000002', '2', '0000000010150', credito='150524', na109=True),
    detalhe('03', '0000000003', '3', vencimento='000000', rejeicao='CEP INVALIDO'),
    detalhe('88', '0000000004', '4'),
    linha((1, '9'), (395, '000007')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
