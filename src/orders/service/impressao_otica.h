#pragma once
// The print of an optical order: "Deseja imprimir em padrão A4?" Yes gives the A4 page on the
// report engine; No gives the 48-column slip when the station's printer is a text one ("04"), else
// nothing. Both read the stored order, so what is printed is what was saved; nothing is written.

#include "cash/comprovantes.h"
#include "orders/service/tabelas_os.h"
#include "platform/currency.h"
#include "platform/interlocutor.h"
#include "platform/report/relatorio.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace orders::servico {

// The order's fields as they print: texts as stored, dates dd/MM/yyyy, the measures in their
// shortest form with a decimal comma (12,50 as 12,5), the cylindrical powers with two decimals.
struct DadosOtica {
    int codigo = 0;
    QHash<QString, QString> campos;  // by lower-case column name
    std::array<Currency, 6> valores{};
    Currency valorNota;
    QString tipoLente;  // "SIMPLES", "BIFOCAL", "MULTIFOCAL" or empty
    QString dadosCliente;  // CPF of a person, CNPJ of a company
    QString campo(const char* nome) const { return campos.value(QString::fromLatin1(nome)); }
};

QString DescricaoTipoLente(int id);
DadosOtica LerOtica(QSqlDatabase db, int codigo);  // Exception when the order does not exist

UFuncoesCaixa::Escritas SlipOtica(const DadosOtica& d, const ConfigOs& cfg, const UFuncoesCaixa::EmpresaComprovante& empresa,
                                  const QDateTime& agora);
std::unique_ptr<report::Relatorio> MontarRelatorioOtica(QSqlDatabase db, const DadosOtica& d, const QDateTime& agora);

class ImpressoraOtica {
public:
    ImpressoraOtica(QSqlDatabase db, int estacao, QString titulo = QStringLiteral("Ordem de Serviço - Ótica"))
        : db_(db), estacao_(estacao), titulo_(std::move(titulo)) {}
    // True when something was printed; an error is shown and nothing of the order changes.
    bool Imprimir(int codigo);
    std::function<QDateTime()> agora;
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

private:
    QSqlDatabase db_;
    int estacao_;
    QString titulo_;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::servico
