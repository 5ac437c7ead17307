#pragma once
// The MDF-e entry desk headless ("Emissão de MDF-e"): the row stored at "Novo" (its number drawn by
// the table's sequence), its own fields posted with bound values (a fixed set of columns), the list
// editors, each row checked by its table of messages (the first failing check shown) and written at
// once, removals while editing, the document counters, the look-ups of a driver and a vehicle by
// code, the checks before "Salvar e Gerar" as a table of messages by emitter kind, and the
// buttons' states (entrada_transporte.h). The generation itself is the desk's (GerenciaMDFe::Gerar,
// on its worker); it is given here as a call.

#include "invoicing/transport/entrada_transporte.h"
#include "shell/limites_colunas.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

namespace transportdesk {

enum class ListaMDFe {
    Percurso,
    Carregamento,
    Documentos,
    CIOT,
    Condutores,
    Reboques,
    Contratantes,
    Seguros,
    Lacres,
    ValePedagio
};

// A field a list row cannot go without: its column and the message when it is empty. `quando`
// names a column whose truth makes the field required (the trailer's owner data).
struct CampoObrigatorio {
    const char* coluna;
    QString mensagem;
    const char* quando = nullptr;
};
// A whole-number column of a list and its caption (for the message when the text is no number).
struct CampoInteiro {
    const char* coluna;
    const char* rotulo;
};
// A list editor: its table, the columns it writes, the required fields in the order they are
// checked, its whole-number columns, and the message after the row was written (empty: none).
struct EditorListaMDFe {
    ListaMDFe lista;
    const char* tabela;
    std::vector<const char*> colunas;
    std::vector<CampoObrigatorio> obrigatorios;
    QString sucesso;
    std::vector<CampoInteiro> inteiros = {};
};
const std::vector<EditorListaMDFe>& EditoresMDFe();

inline const QString kEstadoRepetido = QStringLiteral("Já Existe Esse Estado de Percurso Nessa Mdfe");
inline const QString kChaveTamanho = QStringLiteral("Chave informada com tamanho incorreto");
inline constexpr int kLimiteCondutores = 10;
inline const QString kLimiteCondutoresAtingido = QStringLiteral("Limite de 10 de Transportadoras Atingido");
inline const QString kCodigoNaoEncontrado = QStringLiteral("Código não encontrado!");
// A code typed that no row has, naming what was looked for and where: the drivers are the people
// of the carriers' registry, the vehicles those of the vehicles' registry.
inline QString CondutorNaoEncontrado(const QString& codigo)
{
    return QStringLiteral("Condutor de código %1 não encontrado no cadastro de Transportadoras (os condutores são cadastrados lá, "
                          "com nome e CPF).")
        .arg(codigo.trimmed());
}
inline QString VeiculoNaoEncontrado(const QString& codigo)
{
    return QStringLiteral("Veículo de código %1 não encontrado no cadastro de Veículos.").arg(codigo.trimmed());
}
// A driver picked from the carriers without a CPF (a company, or a person whose CPF is missing).
inline const QString kTransportadoraSemDocumento =
    QStringLiteral("O condutor não tem CPF cadastrado: escolha um condutor (pessoa física com CPF) ou preencha o CPF no cadastro.");
inline const QString kSeguroComAverbacoes =
    QStringLiteral("Este seguro tem averbações: exclua-as primeiro em \"Averbações\".");
inline const QString kAverbacaoVazia = QStringLiteral("Por Favor Preencher a Averbação");
inline const QString kAverbacaoInserida = QStringLiteral("Averbação nserida Com Sucesso");

// The checks before the generation, in their order: the manifest of CT-e (a carrier issuing,
// `transportadora` true) or of NF-e. Tabs of the road modal name their sub-tab.
const std::vector<ValidacaoEntrada>& ValidacoesMDFe(bool transportadora);

class EntradaMDFe {
public:
    // `transportadora`: MDFE_emitente_transportadora is 0 (the documents listed are CT-e).
    EntradaMDFe(QSqlDatabase db, bool transportadora);

    // "Novo MDFe - [F2]": a road manifest dated `hoje`, "Em Digitação", its number drawn now.
    int Novo(const QDate& hoje);
    // The management desk's double-click: an existing manifest.
    bool Abrir(int numero) { return m_estado.Abrir(numero); }
    QString Alterar(const std::function<ResultadoTransporte(int)>& reabrir) { return m_estado.Alterar(reabrir); }
    // "Salvar e Gerar - [F4]": the checks of the emitter kind, then `gerar` (the desk's generation).
    ResultadoTransporte SalvarEGerar(const std::function<ResultadoTransporte(int)>& gerar);
    void Fechar() { m_estado.Fechar(); }

    // The manifest's own fields posted at once by column (only the entry's own; any other raises).
    // Empty when posted, else the message naming the field (a text that is no number).
    QString Definir(const std::map<QString, QVariant>& valores);
    QVariant Valor(const QString& coluna) const;

    struct Inclusao {
        bool incluido = false;
        QString mensagem;  // the failed check's message, or the editor's success message
        // The commit's answer was lost and the connection not made again: whether it was listed is
        // not known (the message says what to check; the lists are not read again).
        bool incerta = false;
    };
    // "Incluir" of a list while editing: `valores` by column (texts trimmed); a column the editor
    // does not write raises.
    Inclusao Incluir(ListaMDFe lista, const std::map<QString, QVariant>& valores);
    // The row `pk` of the list removed, only while editing: empty when removed, else why not.
    QString Excluir(ListaMDFe lista, int pk);
    int Contar(ListaMDFe lista) const;
    // The list's rows by column (pk first), in the order they were written.
    std::vector<std::map<QString, QVariant>> Linhas(ListaMDFe lista) const;
    // "Limite de 10 ...": the driver list is full.
    bool CondutoresNoLimite() const { return Contar(ListaMDFe::Condutores) >= kLimiteCondutores; }

    // The endorsements of an insurance row (the "Averbações" dialog).
    Inclusao IncluirAverbacao(int pkSeguro, const QString& averbacao);
    QString ExcluirAverbacao(int pk);
    std::vector<std::pair<int, QString>> Averbacoes(int pkSeguro) const;

    // "Valor Total" and "Peso (KG)" from the documents carried (done when one is added or removed):
    // the CT-e's cargo values (and their units in KG) and the NF-e's totals as this database holds
    // them. False, the totals left as typed, when a document is not of this database (or none).
    bool TotalizarDocumentos();

    // "Quantidade NFe" / "Quantidade CTe": the manifest's document rows of the type.
    int Quantidade(const QString& tipoDocumento) const;
    // The document type the manifest lists ("CTE" for a carrier, else "NFE").
    QString TipoDocumento() const { return m_transportadora ? QStringLiteral("CTE") : QStringLiteral("NFE"); }

    // A driver from the carriers by code: its name and CPF; `mensagem` when not found or without a CPF.
    struct DadosTransportadora {
        QString nome, cpf, mensagem;
    };
    DadosTransportadora BuscarTransportadora(const QString& codigo) const;
    // The vehicle of that code onto the row (code, plate, body and wheel type): empty when found.
    QString DefinirVeiculo(const QString& codigo);

    // The states of the municipalities (abbreviation, code) and a state's municipalities (code,
    // name), for the window's lists.
    std::vector<std::pair<QString, int>> Estados() const;
    std::vector<std::pair<int, QString>> Cidades(const QString& uf) const;

    // What a column of the manifest (`lista` empty) or of one of its lists can hold: the window
    // bounds its fields by it, and Definir and Incluir refuse what does not fit.
    funcoes::LimiteColuna Limite(std::optional<ListaMDFe> lista, const QString& coluna) const;

    // The first failing check, or none.
    std::optional<ValidacaoEntrada> Validar() const;

    int Numero() const { return m_estado.Numero(); }
    bool Editando() const { return m_estado.Editando(); }
    bool EmOutraEstacao() const { return m_estado.EmOutraEstacao(); }
    const BotoesEntrada& Botoes() const { return m_estado.Botoes(); }
    bool Transportadora() const { return m_transportadora; }

private:
    QSqlDatabase m_db;
    bool m_transportadora;
    EstadoEntrada m_estado;
};

}  // namespace transportdesk
