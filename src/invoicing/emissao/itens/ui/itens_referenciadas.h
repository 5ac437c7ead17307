#pragma once
// The page "NFes Referenciadas" of the entry form: the keys the note refers to, a key typed or
// found by search (the note's NF-e keys or the issued CF-e, by "Pesquisar por"), added once and
// deleted after a question. Also the item page's "Importar XML ou TXT" button: the chosen file
// handed to the entry form's import with the button reading "Importando..." meanwhile.

#include "invoicing/emissao/itens/pesquisas_itens.h"
#include "invoicing/emissao/itens/referenciadas.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace nfeitens {

class PaginaReferenciadasNFe : public QWidget {
    Q_OBJECT
public:
    PaginaReferenciadasNFe(QSqlDatabase db, int loja, qint64 numero, QWidget* parent = nullptr);

    void DefinirGeraChave(GeraChaveNFe g) { m_geraChave = std::move(g); }
    void DefinirExecutorPesquisa(ExecutorPesquisa e) { m_pesquisa = std::move(e); }

    QLineEdit* Chave() const { return m_chave; }
    QRadioButton* PorCfe() const { return m_cfe; }
    QTableWidget* Lista() const { return m_lista; }

    void Recarregar();
    void Pesquisar();
    void Adicionar();
    void ExcluirAtual();

private:
    QSqlDatabase m_db;
    NotaItens m_nota;
    GeraChaveNFe m_geraChave;
    ExecutorPesquisa m_pesquisa;
    std::vector<ChaveReferenciada> m_chaves;
    QRadioButton* m_nfe;
    QRadioButton* m_cfe;
    QLineEdit* m_chave;
    QPushButton* m_adicionar;
    QTableWidget* m_lista;
};

// "Importar XML ou TXT": the file from `escolher` (empty when cancelled) to `importar`, the button
// disabled and reading "Importando..." meanwhile and given back as it was on every path.
bool ImportarXmlTxtBotao(QPushButton* botao, const std::function<QString()>& escolher,
                         const std::function<bool(const QString&)>& importar);

}  // namespace nfeitens
