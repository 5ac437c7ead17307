#pragma once
// The event, voiding and signing commands of qvr-nfe:
//
//   qvr-nfe -c <configuração.ini> -p <pasta> evento cancelamento <chave> <protocolo> <justificativa>
//   qvr-nfe -c <configuração.ini> -p <pasta> evento cce <chave> <correção> [--seq <n>]
//   qvr-nfe -c <configuração.ini> -p <pasta> evento manifestacao confirmacao|ciencia|desconhecimento|
//           nao-realizada <chave> <CNPJ do destinatário> [<justificativa>]
//   qvr-nfe -c <configuração.ini> -p <pasta> inutilizar <CNPJ> <ano> <série> <inicial> <final> <justificativa>
//   qvr-nfe -p <pasta> assinar <arquivo.xml> --pfx <arquivo.pfx> [--senha-arquivo <arquivo>]
//
// The registered events' procEventoNFe and the voiding's ProcInutNFe are written into the folder.
// assinar signs an NF-e (an NFC-e is signed with -c, see servicos.h), an evento, an envEvento (each of
// its events) or an inutNFe and writes it into the
// folder under the input's name; the password comes from the file given or the QVR_NFE_SENHA variable.
// Each returns the exit status: 0 done, 1 failed, 2 wrong arguments.

#include <QStringList>

class RIDOzNFe;

int ComandoEvento(RIDOzNFe &ANFe, const QStringList &AArgs, const QString &ALote);
int ComandoInutilizar(RIDOzNFe &ANFe, const QStringList &AArgs);
int ComandoAssinar(const QStringList &AArgs, const QString &APasta);
