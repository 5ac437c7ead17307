#pragma once
// The send journal's command of qvr-nfe:
//
//   qvr-nfe -c <configuração.ini> -p <pasta> pendentes
//   qvr-nfe -c <configuração.ini> -p <pasta> pendentes cancelar <chave> <justificativa>
//
// pendentes consults the authority about every entry of the folder's journal whose outcome is unknown,
// says what became of each and lists the entries still open (an authorised document nobody received
// is "retida" and holds its sale back until it is cancelled). cancelar cancels such a document by
// event. Returns the exit status: 0 done (nothing left unknown), 1 failed or still unknown, 2 wrong
// arguments.

#include <QStringList>

class RIDOzNFe;

int ComandoPendentes(RIDOzNFe &ANFe, const QStringList &AArgs);
