#pragma once
// The service invoice's entry without its window: a new invoice with the emitter's defaults (its
// row created at once, numbered under the lock of IncluirNotaServico), the service lines by code,
// the taker's data, the totals and taxes (CalculaValores), and the save: the checks with their page
// and field, then the text file of the text-layout municipality or the RPS document of the NFS-e
// component, both behind hooks the program sets.

#include "invoicing/nfse/calculo.h"
#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace nfse {

// What a new invoice takes from the station's fiscal parameters.
struct EmitenteNFSe {
    QString serie, uf, cidade, codigoCidade, cnpj;
    Currency aliquotaIss;
};
EmitenteNFSe LerEmitenteNFSe(QSqlDatabase db, int estacao);

// The IBGE code of the municipality whose invoices go to the RPS text file (an installation
// setting, "Fiscal/nfse_codigo_municipio_arquivo").
QString MunicipioArquivoTexto();

struct LinhaServico {
    int pk = 0;
    qint64 codigo = 0;
    QString nome;
    Currency valor, qtd, total;
};

// The taker's data shown beside the invoice.
struct TomadorNFSe {
    QString nome, documento, inscricaoMunicipal, endereco, numero, bairro, estado, cidade, cep, telefone, email;
};

// The place of service and the taker as the invoice's page picks them: the state by its abbreviation
// and the city by its name within the state (an invalid value when none matches), shown back from
// their codes (empty when unknown), and the lists of the pick boxes.
QString SiglaEstadoServico(QSqlDatabase db, const QString& codigoEstado);
QString NomeCidadeServico(QSqlDatabase db, const QString& codigoCidade);
QVariant CodigoEstadoServico(QSqlDatabase db, const QString& sigla);
QVariant CodigoCidadeServico(QSqlDatabase db, const QString& nome, const QString& codigoEstado);
QStringList SiglasEstados(QSqlDatabase db);
QStringList CidadesDoEstado(QSqlDatabase db, const QString& codigoEstado);
bool ClienteExiste(QSqlDatabase db, qint64 codigo);

// Why the invoice can no longer be changed in the entry (empty: it can): its NFS-e authorised, or
// a request to the service whose answer was never recorded. The save checks it again as it writes.
QString RecusaDeAlteracao(QSqlDatabase db, int numero);

class TEditorNotaServico {
public:
    TEditorNotaServico(QSqlDatabase db, EmitenteNFSe emitente);

    // "Nova Nota": the row inserted with its defaults; editing. The invoice's number.
    int Nova();
    // An invoice of the desk's list, not being edited.
    void Abrir(int numero);
    // "Alterar": editing again; the refusal instead when the invoice has gone to the NFS-e service.
    QString Alterar();
    bool Editando() const { return editando_; }
    QSqlDatabase Banco() const { return db_; }
    int Numero() const { return numero_; }

    QVariant Valor(const QString& coluna) const;
    // A header column; a rate, the retention or the withholding switch computes the taxes again.
    void Definir(const QString& coluna, const QVariant& valor);

    const std::vector<LinhaServico>& Linhas() const { return linhas_; }
    // A line of the service of that code (its name and price; the header takes its municipal code and
    // federal rates). "Código não encontrado!" when there is none (no line added).
    QString IncluirServico(const QString& codigo);
    // A price or a quantity changed (a blank quantity is 1); the line's total recomputed.
    void AlterarLinha(int indice, std::optional<Currency> valor, std::optional<Currency> qtd);
    void ExcluirLinha(int indice);

    // The taker: its name into the invoice while editing; its data for the page.
    void DefinirCliente(qint64 codigo);
    TomadorNFSe Tomador() const;

    // The services' sum into the total, then the taxes.
    void Totalizar();
    void Calcular();
    // Writes the header as it stands ("Deseja Teriminar mais tarde?"); throws with the refusal of
    // an invoice sent meanwhile (RecusaDeAlteracao).
    void Gravar();

    struct Resultado {
        std::optional<RecusaNFSe> recusa;  // a check failed: the editing goes on
        QString mensagem;                  // what to show (success or failure)
        bool sucesso = false;
    };
    // "Salvar e Gerar": the checks, then the text file (abrirArquivoTexto) for the text-layout
    // municipality, else the RPS document (gerarNFSe: the document's file name; throws on failure)
    // with "Gerado".
    Resultado Salvar();

    std::function<void(int numero)> abrirArquivoTexto;
    std::function<QString(int numero)> gerarNFSe;

private:
    void lerLinhas();

    QSqlDatabase db_;
    EmitenteNFSe emitente_;
    int numero_ = 0;
    bool editando_ = false;
    QVariantMap nota_;
    std::vector<LinhaServico> linhas_;
};

}  // namespace nfse
