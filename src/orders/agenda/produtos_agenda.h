#pragma once
// The products and services an appointment carries, priced from the registries with whole
// quantities and line totals by the station's rounding, and the start of the appointment's sale:
// refused while the appointment has a posted sale or the station's sale screen is open, the open
// sale of the station discarded only when the user says so, then the sale screen opened for it.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orders::agenda {

struct ProdutoAgenda {
    int pk = 0;
    qint64 codigoProduto = 0;
    QString nome, un, tipo, ncm;
    Decimal valorUn;
    int qtd = 0;
    Currency valorTotal, custoUn;
    int perfil = 0;
    QString cfop;
};
struct ServicoAgenda {
    int pk = 0;
    int codigoServico = 0;
    QString nome;
    Currency valor, custo, valorTotal;
    int qtd = 0;
};

class ProdutosAgenda {
public:
    ProdutosAgenda(QSqlDatabase db, int codigoAgenda, int estacao);
    int CodigoAgenda() const { return codigo_; }
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    std::vector<ProdutoAgenda> Produtos() const;
    std::vector<ServicoAgenda> Servicos() const;
    int NovoProduto();  // a line with quantity 1, written at once
    int NovoServico();
    // The code typed: false (code cleared, "Produto não encontrado" / "Serviço não encontrado" said)
    // when the registry has none, or when the line was deleted meanwhile (said as such; also by the
    // quantities).
    bool Produto(int pk, const QString& codigo);
    bool Servico(int pk, const QString& codigo);
    // Whole quantities: empty, 0 or less is 1; a fraction is refused with a message, nothing written.
    bool QuantidadeProduto(int pk, const QString& texto);
    bool QuantidadeServico(int pk, const QString& texto);
    void ExcluirProduto(int pk);
    void ExcluirServico(int pk);

private:
    std::optional<int> quantidade(const QString& texto) const;
    // Whether line pk of the table still stands; deleted (at another station) it is said.
    bool linhaExiste(const QString& tabela, int pk) const;
    Currency total(Decimal valorUn, int qtd) const;

    QSqlDatabase db_;
    int codigo_;
    QString modo_;  // 'A' rounding, 'T' truncation
    platform::Interlocutor* quem_ = &platform::caixas();
};

// What the sale start needs from around it.
struct AmbienteVendaAgenda {
    std::function<bool()> caixaAberto;       // the register, asked without messages
    std::function<bool()> telaVendaAberta;   // the station's sale screen is open
};
// Starts the sale of the appointment; true when the sale screen was opened for it.
bool IniciarVendaAgenda(QSqlDatabase db, int codigoAgenda, int estacao, const AmbienteVendaAgenda& ambiente,
                        platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::agenda
