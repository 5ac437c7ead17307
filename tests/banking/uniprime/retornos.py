#!/usr/bin/env python3
# Writes the hand-made return files of the banks on Bradesco's frame from the positions of their
# layouts (apart from the program): python3 retornos.py
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from registros import gravar, linha


def detalhe400(ocorrencia, nn, doc, seq, recebido='0000000000000', credito='000000', motivos='', protesto=' ',
               agencia='1234', conta='0012345', digito='6', carteira='009'):
    return linha(400, [(1, '102'), (4, '11222333000181'), (22, carteira), (26, agencia), (30, conta), (37, digito),
                       (38, 'SEU-' + doc), (71, nn), (109, ocorrencia), (111, '140524'), (117, doc), (147, '100524'),
                       (153, '0000000015075'), (176, '0000000000250'), (254, recebido), (295, protesto), (296, credito),
                       (319, motivos), (395, '%06d' % seq)])


def retorno400(banco, codigo, **conta):
    """Registration, settlement, rejection with motives, 19 with "A", tariff, an unknown code, a type
    7 record and a detail whose motive is not a code of the bank."""
    return [
        linha(400, [(1, '02RETORNO01COBRANCA'), (27, codigo.zfill(20)), (47, 'PADARIA SAO JOAO LTDA'), (77, banco),
                    (95, '130524'), (109, '00042'), (380, '150524'), (395, '000001')]),
        detalhe400('02', '00000000002', 'NF1', 2, motivos='00', **conta),
        linha(400, [(1, '7'), (395, '000003')]),
        detalhe400('06', '00000000007', 'NF2', 4, '0000000010150', '150524', '00', **conta),
        detalhe400('03', '00000000001', 'NF3', 5, motivos='024599', **conta),
        detalhe400('19', '00000000010', 'NF4', 6, protesto='A', **conta),
        detalhe400('28', '00000000015', 'NF5', 7, motivos='13', **conta),
        detalhe400('77', '00000000016', 'NF6', 8, **conta),
        detalhe400('02', '00000000024', 'NF7', 9, motivos='0A', **conta),
        linha(400, [(1, '9'), (395, '000010')]),
    ]


def retorno240(banco, nn_em, carteira_em, convenio='', carteira='9', conta='000000012345'):
    """Registration, settlement, rejection with motives, tariff, an unknown code and a stray segment."""
    def t(seq, ocorrencia, nn, doc, motivos=''):
        return linha(240, [(1, banco + '00013'), (9, '%05d' % seq), (14, 'T'), (16, ocorrencia), (58, '1'), (nn_em, nn), (carteira_em, carteira),
                           (59, doc), (74, '10052024'), (82, '000000000015075'), (106, 'SEU-' + doc), (199, '000000000000250'),
                           (214, motivos)])

    def u(seq, recebido='000000000000000', credito='00000000'):
        return linha(240, [(1, banco + '00013'), (9, '%05d' % seq), (14, 'U'), (18, '000000000000100'), (78, recebido),
                           (93, recebido), (138, '14052024'), (146, credito)])
    return [
        linha(240, [(1, banco + '00000'), (18, '2'), (19, '11222333000181'), (33, convenio), (53, '01234'), (59, conta + ('6' if len(conta) == 12 else '')),
                    (73, 'PADARIA SAO JOAO LTDA'), (143, '2'), (144, '13052024'), (158, '000042')]),
        linha(240, [(1, banco + '00011T01')]),
        t(1, '02', '00000000002', 'NF1', '00'), u(2),
        t(3, '06', '00000000007', 'NF2'), u(4, '000000000010150', '15052024'),
        t(5, '03', '00000000001', 'NF3', '0245  99'), u(6),
        linha(240, [(1, banco + '00013'), (9, '00007'), (14, 'Z')]),
        t(8, '28', '00000000015', 'NF5', '13'), u(9),
        t(10, '77', '00000000016', 'NF6'), u(11),
        linha(240, [(1, banco + '00015')]), linha(240, [(1, banco + '99999'), (18, '000001')]),
    ]


def pasta(nome):
    return os.path.join(aqui, '..', nome)


gravar(pasta('uniprime'), 'retorno400.ret', retorno400('099UNIPRIME', '987654'))
gravar(pasta('uniprime'), 'retorno240.ret', retorno240('099', 38, 58, '987654'))
gravar(pasta('sisprime'), 'retorno400.ret', retorno400('084SISPRIME', '445566'))
gravar(pasta('sisprime'), 'retorno240.ret', retorno240('084', 46, 39, '445566', '09'))
gravar(pasta('moneyplus'), 'retorno400.ret', retorno400('274MONEYPLUS', '987654'))
gravar(pasta('moneyplus'), 'retorno240.ret', retorno240('274', 46, 39, '987654', '09'))
gravar(pasta('unicredsc'), 'retorno400.ret', retorno400('237BRADESCO', '987654'))
gravar(pasta('unicredsc'), 'retorno240.ret', retorno240('237', 46, 39, '', '009', '00000000987654'))
gravar(pasta('cresolscrs'), 'retorno400.ret', retorno400('237BRADESCO', '987654'))
gravar(pasta('cresolscrs'), 'retorno240.ret', retorno240('237', 46, 39, '987654', '09'))
gravar(pasta('cresol'), 'retorno400.ret', retorno400('133CRESOL', '987654'))
gravar(pasta('cresol'), 'retorno240.ret', retorno240('133', 38, 39, '987654', '00'))
gravar(pasta('alfa'), 'retorno400.ret', retorno400('025BANCO ALFA S.A.', '987654'))
gravar(pasta('citibank'), 'retorno240.ret', retorno240('745', 46, 39, '987654', '009'))


def data_ocorrencia_em(linhas, pos):
    """The occurrence date of each segment U written at `pos` as well (BTG reads it there)."""
    return [l[:pos - 1] + '14052024' + l[pos + 7:] if l[13:14] == 'U' else l for l in linhas]


gravar(pasta('btg'), 'retorno240.ret', data_ocorrencia_em(retorno240('208', 47, 39, '987654', '09'), 158))


def nosso_numero6(linhas):
    """Each detail's nosso número as six digits at 71 (Bic's width)."""
    return [l[:70] + l[75:81] + ' ' * 5 + l[81:] if l[:1] == '1' else l for l in linhas]


gravar(pasta('bic'), 'retorno400.ret', nosso_numero6(retorno400('320BICBANCO', '987654')))
