#pragma once
// The MDF-e entry desk headless ("Emissão de MDF-e"): the row stored at "Novo" (its number drawn by
// the table's sequence) and the list editors, each row checked by its table of messages (the first
// failing check shown) and written at once with bound values.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

namespace transportdesk {

enum class ListaMDFe { Percurso, Documentos, CIOT, Contratantes, Seguros, Lacres, ValePedagio };

// A field a list row cannot go without: its column and the message when it is empty.
struct CampoObrigatorio {
    const char* coluna;
    QString mensagem;
};
// A list editor: its table, the columns it writes, the required fields in the order they are
// checked, and the message after the row was written (empty: none).
struct EditorListaMDFe {
    ListaMDFe lista;
    const char* tabela;
    std::vector<const char*> colunas;
    std::vector<CampoObrigatorio> obrigatorios;
    QString sucesso;
};
const std::vector<EditorListaMDFe>& EditoresMDFe();

inline const QString kEstadoRepetido = QStringLiteral("Já Existe Esse Estado de Percurso Nessa Mdfe");
inline const QString kChaveTamanho = QStringLiteral("Chave informada com tamanho incorreto");

class EntradaMDFe {
public:
    explicit EntradaMDFe(QSqlDatabase db);

    // "Novo MDFe - [F2]": a road manifest dated `hoje`, "Em Digitação", its number drawn now.
    int Novo(const QDate& hoje);

    struct Inclusao {
        bool incluido = false;
        QString mensagem;  // the failed check's message, or the editor's success message
    };
    // "Incluir" of a list: `valores` by column (texts trimmed); a column the editor does not write
    // raises.
    Inclusao Incluir(ListaMDFe lista, const std::map<QString, QVariant>& valores);
    int Contar(ListaMDFe lista) const;

    int Numero() const { return m_numero; }

private:
    QSqlDatabase m_db;
    int m_numero = 0;
};

}  // namespace transportdesk
