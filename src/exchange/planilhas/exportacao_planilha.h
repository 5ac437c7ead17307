#pragma once
// Every customer or every product to a workbook under the headings the import reads back (the same
// column order), saved in one place that is also what the upload sends. With the company option the
// product sheet carries the day's sales totals and the company's CNPJ and name, and is named after
// the CNPJ.

#include "platform/ftp/ftp.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace exchange {

struct OpcoesExportacaoPlanilha {
    bool clientes = true;      // false: products
    bool mostraCNPJ = false;   // the company's columns and totals, and the upload
    QString pasta;             // where the file goes (the form's folder, else the data folder)
    QString cnpj, razaoSocial; // the company's, from the NF-e parameters
};

// The progress: rows done, rows in all.
using ProgressoExportacao = std::function<void(int feitos, int total)>;

// The file's path for those options.
QString ArquivoExportacaoPlanilha(const OpcoesExportacaoPlanilha& o);

// Writes the workbook; answers its path. Raises Exception with the message to show.
QString ExportarPlanilha(QSqlDatabase db, const OpcoesExportacaoPlanilha& o, const ProgressoExportacao& progresso = {});

// The upload's account: settings Planilhas/ServidorFTP, PortaFTP, UsuarioFTP, SenhaFTP (protected),
// ExigirTLS, ArquivoCA. Empty host when none is set.
platform::OpcoesFtp ContaFtpPlanilhas();

// Sends the saved file under its bare name; the message to show, empty when it arrived.
QString EnviarPlanilhaFtp(const platform::OpcoesFtp& conta, const QString& arquivo);

}  // namespace exchange
