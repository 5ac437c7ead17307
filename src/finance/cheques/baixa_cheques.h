#pragma once
// The cheque settlement desk without its window: the cheques of a period of good-for dates read
// from their three origins (a sale's, a receipt's, registered by hand) into one list kept in
// memory, and each settlement or reversal written straight to the origin row by its key, only while
// that row is still in the state shown (a cheque settled or reversed at another station is refused
// by name). Only a hand-registered cheque not settled may be corrected or deleted. A settlement,
// reversal or new cheque whose commit's answer was lost is found written, so it is neither told as
// failed nor made twice.

#include "platform/currency.h"
#include "platform/exception.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace Cheques {

class ECheque : public Exception {
public:
    using Exception::Exception;
};

enum class Origem : char { Venda = 'V', Recebimento = 'C', Cadastro = 'O' };

struct Cheque {
    Origem origem = Origem::Cadastro;
    int pk = 0;      // the origin row's key
    int numero = 0;  // the sale (V) or the receipt's cash posting (C); 0 for a hand-registered one
    QDate vencimento;
    Currency valor;
    int comp = 0, numeroBanco = 0, agencia = 0, c1 = 0, numeroConta = 0, c2 = 0, numeroCheque = 0, c3 = 0;
    QString nomeBanco, serie, titular, cpfCnpjTitular, telefoneTitular, celularTitular, nomeCliente, cpfCnpjCliente,
        telefoneCliente, celularCliente, obs;
    bool baixado = false;
    QDate dataBaixa;
    QString versao;  // a hand-registered cheque's row as read (its md5), which a correction is written over
};

// The cheques due in the period (inclusive), by origin number and due date, hand-registered last.
std::vector<Cheque> CarregarPeriodo(QSqlDatabase db, const QDate& de, const QDate& ate);
// "Pesquisa De Cheque": the sales' cheques by number, holder and customer; the number chosen
// restricts the desk's list to the cheques of that number (SoDoNumero).
shell::ConfigPesquisa PesquisaCheques();
std::vector<Cheque> SoDoNumero(const std::vector<Cheque>& cheques, int numeroCheque);
// The status bar's words for the cheque's origin.
QString DescricaoOrigem(const Cheque& c);

// Settles the cheque on its origin row ('S', the date); the list's copy follows. ECheque when the
// origin row is gone or settled meanwhile.
void Baixar(QSqlDatabase db, Cheque& c, const QDate& hoje);
// Reverses the settlement ('N', no date). ECheque when the row is gone, not settled meanwhile, or
// settled again at another station (another date) since the list was read.
void Estornar(QSqlDatabase db, Cheque& c);

// Registers a cheque by hand (c.pk 0) or corrects one; its key. ECheque "Preencha o Vencimento!"
// without a date, "Impossivel Alterar - Cheque já Baixado" for a settled one; a correction of a
// cheque changed at another station since it was read is refused by name, nothing written.
int GravarCheque(QSqlDatabase db, Cheque& c);
// Deletes a hand-registered cheque; ECheque "Impossivel Excluir - Cheque já Baixado!" when settled,
// and, naming it, when it was corrected at another station since it was read (nothing deleted).
void ExcluirCheque(QSqlDatabase db, const Cheque& c);

}  // namespace Cheques
