#pragma once
// Extra stock movements (losses, breakage, own use, corrections): a row of produtos_extra saved as
// a draft, then posted or reversed through the stock service. The posted mark is changed by a
// guarded update inside the posting's transaction, so a movement posts once however many stations
// press the button; deleting a posted movement reverses it and deletes it in one transaction.

#include "platform/interlocutor.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace movimentos {

struct MovimentoExtra {
    int lancamento = 0;
    std::optional<qint64> codigo;
    QString nome, un;
    QDate data;
    Decimal valorUn, qtd, valorTotal;
    QString tipo;  // "E" entry, "S" exit
    QString motivo;
    bool lancado = false;
    QString usuario;
};

class MovimentosExtra {
public:
    MovimentosExtra(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, UFuncoesProdutos::Configuracao cfg = {});

    // A new draft dated `hoje`, created by `nomeUsuario`; returns its number.
    int Incluir(const QDate& hoje, const QString& nomeUsuario);
    std::optional<MovimentoExtra> Ler(int lancamento) const;
    // Every movement, drafts and posted, by number.
    std::vector<MovimentoExtra> Todos() const;

    // The code typed in the grid: an active product fills name, unit, unit value (its cost) and
    // quantity 1; an empty text clears the product; a code no active product has clears it and
    // warns "Código não encontrado!" (false). Drafts only.
    bool InformarCodigo(int lancamento, const QString& texto);
    // The product chosen in the look-up (any product).
    void EscolherProduto(int lancamento, qint64 codigo);
    // A quantity refused by the unit rule keeps the previous one (false); accepted, the total is
    // the unit value times the quantity.
    bool InformarQuantidade(int lancamento, Decimal qtd);
    void InformarValorUn(int lancamento, Decimal valor);
    // "E" or "S"; anything else is refused with EEstoque.
    void InformarTipo(int lancamento, const QString& tipo);
    void InformarMotivo(int lancamento, const QString& motivo);

    // Posts a draft: true when done or already posted; false (after the message) without product.
    bool Lanca(int lancamento);
    // Reverses a posted movement: true when done or not posted.
    bool Estorna(int lancamento);
    // Reverses (when posted) and deletes, in one transaction. The question is the caller's.
    void Excluir(int lancamento);

    QSqlDatabase Banco() const { return m_db; }

    // Who the refusals are told to (the program's boxes unless the form hands another).
    void usarInterlocutor(platform::Interlocutor& i) { m_interlocutor = &i; }
    platform::Interlocutor& interlocutor() const { return *m_interlocutor; }

    static QString MotivoLancamento(int lancamento);
    static QString MotivoEstorno(int lancamento);

private:
    void gravarRascunho(int lancamento, const QString& set, const funcoes::Parametros& valores);
    bool mover(int lancamento, bool lancar);

    QSqlDatabase m_db;
    UFuncoesProdutos::Sessao m_sessao;
    UFuncoesProdutos::Configuracao m_cfg;
    platform::Interlocutor* m_interlocutor = &platform::caixas();
};

}  // namespace movimentos
