#pragma once
// The print of a posted workshop order: the question, then by the station's printer choice ("04")
// the 48-column slip, a pure function of the stored order (no cut: the paper is torn by hand), or
// the A4 page on the report engine; then "Deseja imprimir novamente?". The printer is named per job.

#include "cash/comprovantes.h"
#include "orders/service/tabelas_os.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orders::servico {

// A long text of the slip in lines of 48: line k holds characters 48(k−1)+1 to 48k, trimmed; at
// most 6 lines (288 characters).
QStringList LinhasDe48(const QString& texto);

struct DadosSlipOs {
    int numero = 0;
    QDate emissao;
    QString codigoCliente, nomeCliente;
    QString endereco, numeroEndereco, bairro, telefone, celular, cidade, estado;
    QString defeito, equipamentos;
    Currency totalVista, totalPrazo, dinheiro, cartao;
    struct Servico {
        QString codigo, nome;
        Currency valor;
    };
    std::vector<Servico> servicos;
    struct Produto {
        QString codigo, nome;
        Decimal qtd;
        Currency valorUnPrazo;
    };
    std::vector<Produto> produtos;
};

DadosSlipOs LerSlipOs(QSqlDatabase db, int numero);  // Exception when the order does not exist
UFuncoesCaixa::Escritas SlipOs(const DadosSlipOs& d, const ConfigOs& cfg, const UFuncoesCaixa::EmpresaComprovante& empresa);

// The print routine of the posting and of the maintenance list. True when something was printed.
class ImpressoraOs {
public:
    ImpressoraOs(QSqlDatabase db, int estacao, QString titulo = QStringLiteral("Inclusão De Ordem de Serviço"))
        : db_(db), estacao_(estacao), titulo_(std::move(titulo)) {}
    bool Imprimir(int numero);
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }
    // The A4 page's route; by default the report engine's preview (the tests record it).
    std::function<bool(int numero, bool resumida)> pagina;

private:
    bool umaVez(int numero, bool& impresso);
    QSqlDatabase db_;
    int estacao_;
    QString titulo_;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::servico
